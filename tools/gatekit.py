"""The pictures of the desktop's grown-up gate: the keys of the digits and the numbers written
as words, which the host lays over the gate's panel (hosts/desktop/GrownUpGate.cpp places them)."""

from svgkit import document

WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]


def key(digit):
    """The key of a digit, 80 x 80: a white rounded key with a blue rim and the digit."""
    return document(80, 80, '<rect x="3" y="5" width="74" height="72" rx="16" fill="#0D47A1"/>'
                            '<rect x="3" y="3" width="74" height="70" rx="16" fill="#ffffff" stroke="#1565C0" stroke-width="4"/>'
                            f'<text x="40" y="54" font-family="DejaVu Sans" font-size="40" font-weight="bold" '
                            f'text-anchor="middle" fill="#0D47A1">{digit}</text>')


def word(digit):
    """A number written as a word, 220 x 46, on a pale tile."""
    return document(220, 46, '<rect x="2" y="2" width="216" height="42" rx="12" fill="#FFF8E1" stroke="#FFB300" stroke-width="3"/>'
                             f'<text x="110" y="32" font-family="DejaVu Sans" font-size="26" font-weight="bold" '
                             f'text-anchor="middle" fill="#4E342E">{WORDS[digit]}</text>')


def tick():
    """The mark on a number answered, 46 x 46: a green tick in a white disc."""
    return document(46, 46, '<circle cx="23" cy="23" r="18" fill="#ffffff" stroke="#2E7D32" stroke-width="3"/>'
                            '<path d="M14 24 L21 31 L33 16" fill="none" stroke="#2E7D32" stroke-width="5" '
                            'stroke-linecap="round" stroke-linejoin="round"/>')
