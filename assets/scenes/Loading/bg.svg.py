#!/usr/bin/env python3
"""The loading screen, 960 x 640: the pool as drawn by hand, and the girl on its edge drawn with
the cast's parts."""

import castkit
from castkit import Cheeks, Eye, Eyes

SCENE = '''<svg xmlns="http://www.w3.org/2000/svg" width="960" height="640" viewBox="0 0 960 640">
  <!-- The loading screen: a sunny pool. Sky, sun and clouds above; the deck with a palm,
       a sun lounger and a beach ball; the pool with a ladder, a swim ring and a duck; a girl
       sitting on the edge with her feet in the water. The title and the loading bar are
       separate pictures laid on top (loadingSc.csb). -->
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#4FC3F7"/>
      <stop offset="1" stop-color="#E1F5FE"/>
    </linearGradient>
    <linearGradient id="water" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#4FC3F7"/>
      <stop offset="1" stop-color="#0288D1"/>
    </linearGradient>
  </defs>

  <!-- sky -->
  <rect width="960" height="350" fill="url(#sky)"/>

  <!-- sun with rays -->
  <g transform="translate(100 90)">
    <g stroke="#FFCA28" stroke-width="10" stroke-linecap="round">
      <path d="M0 -88 V-70 M0 70 V88 M-88 0 H-70 M70 0 H88 M-62 -62 L-50 -50 M50 50 L62 62 M-62 62 L-50 50 M50 -50 L62 -62"/>
    </g>
    <circle r="56" fill="#FFEB3B" stroke="#FFB300" stroke-width="5"/>
    <circle cx="-18" cy="-8" r="6" fill="#5D4037"/>
    <circle cx="18" cy="-8" r="6" fill="#5D4037"/>
    <path d="M-22 14 Q0 34 22 14" fill="none" stroke="#5D4037" stroke-width="5" stroke-linecap="round"/>
    <circle cx="-32" cy="10" r="7" fill="#FF8A65" opacity="0.7"/>
    <circle cx="32" cy="10" r="7" fill="#FF8A65" opacity="0.7"/>
  </g>

  <!-- clouds -->
  <g fill="#ffffff">
    <g transform="translate(250 70)">
      <ellipse cx="0" cy="10" rx="52" ry="22"/><circle cx="-20" cy="0" r="24"/><circle cx="16" cy="-8" r="30"/>
    </g>
    <g transform="translate(770 60)">
      <ellipse cx="0" cy="10" rx="62" ry="24"/><circle cx="-26" cy="0" r="26"/><circle cx="18" cy="-10" r="34"/>
    </g>
  </g>

  <!-- far hedge -->
  <path d="M0 330 Q40 290 80 320 Q120 285 165 320 Q210 288 250 322 Q300 290 340 324 L340 350 L0 350 Z" fill="#66BB6A"/>
  <path d="M620 326 Q660 292 700 322 Q745 288 790 322 Q830 292 870 320 Q915 290 960 318 L960 350 L620 350 Z" fill="#66BB6A"/>

  <!-- palm tree on the right -->
  <g transform="translate(880 350)">
    <path d="M-8 0 Q-4 -110 22 -200 L36 -196 Q14 -108 12 0 Z" fill="#A1887F" stroke="#6D4C41" stroke-width="3"/>
    <g stroke="#8D6E63" stroke-width="2"><path d="M-6 -40 H12 M-3 -80 H14 M2 -120 H20 M10 -160 H26"/></g>
    <g fill="#43A047" stroke="#2E7D32" stroke-width="3" stroke-linejoin="round">
      <path d="M29 -198 Q-30 -240 -90 -190 Q-30 -215 29 -198 Z"/>
      <path d="M29 -198 Q-20 -180 -60 -120 Q-10 -175 29 -198 Z"/>
      <path d="M29 -198 Q90 -245 140 -190 Q80 -215 29 -198 Z"/>
      <path d="M29 -198 Q80 -180 110 -120 Q60 -170 29 -198 Z"/>
      <path d="M29 -198 Q20 -260 60 -280 Q40 -240 29 -198 Z"/>
    </g>
    <circle cx="22" cy="-192" r="9" fill="#795548"/>
    <circle cx="36" cy="-188" r="9" fill="#6D4C41"/>
  </g>

  <!-- pool deck -->
  <rect x="0" y="340" width="960" height="60" fill="#FFE0B2"/>
  <path d="M0 370 H960 M60 340 V400 M180 340 V400 M300 340 V400 M420 340 V400 M540 340 V400 M660 340 V400 M780 340 V400 M900 340 V400"
        stroke="#FFCC80" stroke-width="3"/>

  <!-- a sun lounger on the deck, striped blue and white -->
  <g transform="translate(330 372)">
    <path d="M-62 0 V-16 M34 0 V-16 M64 0 L54 -24" stroke="#8D6E63" stroke-width="6" stroke-linecap="round"/>
    <path d="M-72 -24 H40 L76 -72 L88 -66 L48 -14 H-72 Z" fill="#29B6F6" stroke="#01579B" stroke-width="3" stroke-linejoin="round"/>
    <path d="M-50 -24 V-14 M-26 -24 V-14 M-2 -24 V-14 M22 -24 V-14 M52 -38 L62 -32 M66 -56 L76 -50"
          stroke="#ffffff" stroke-width="7"/>
    <rect x="-84" y="-34" width="26" height="12" rx="6" fill="#FFF59D" stroke="#F9A825" stroke-width="2"/>
  </g>

  <!-- beach ball on the deck -->
  <g transform="translate(700 356)">
    <circle r="26" fill="#ffffff" stroke="#455A64" stroke-width="3"/>
    <path d="M0 -26 Q-22 0 0 26 Q-10 0 0 -26 Z" fill="#E53935"/>
    <path d="M0 -26 Q22 0 0 26 Q10 0 0 -26 Z" fill="#1E88E5"/>
    <path d="M-26 0 Q-14 -20 0 -26 Q-26 -6 -26 0 Z" fill="#FDD835"/>
    <path d="M26 0 Q14 20 0 26 Q26 6 26 0 Z" fill="#43A047"/>
    <circle r="26" fill="none" stroke="#455A64" stroke-width="3"/>
  </g>

  <!-- pool edge and water -->
  <rect x="0" y="396" width="960" height="18" fill="#ECEFF1" stroke="#B0BEC5" stroke-width="2"/>
  <rect x="0" y="414" width="960" height="226" fill="url(#water)"/>
  <g fill="none" stroke="#B3E5FC" stroke-width="5" stroke-linecap="round" opacity="0.8">
    <path d="M40 450 q20 -10 40 0 t40 0"/>
    <path d="M260 430 q20 -10 40 0 t40 0"/>
    <path d="M520 460 q20 -10 40 0 t40 0 t40 0"/>
    <path d="M760 440 q20 -10 40 0 t40 0"/>
    <path d="M100 600 q20 -10 40 0 t40 0 t40 0"/>
    <path d="M680 610 q20 -10 40 0 t40 0"/>
    <path d="M420 620 q20 -10 40 0 t40 0"/>
  </g>

  <!-- pool ladder -->
  <g stroke="#B0BEC5" stroke-width="8" fill="none" stroke-linecap="round">
    <path d="M470 470 V396 Q470 370 490 370 Q506 370 506 390"/>
    <path d="M520 470 V396 Q520 370 540 370 Q556 370 556 390"/>
  </g>
  <g stroke="#B0BEC5" stroke-width="6"><path d="M470 430 H520 M470 455 H520"/></g>

  <!-- swim ring -->
  <g transform="translate(640 540)">
    <ellipse rx="62" ry="26" fill="#ffffff" stroke="#C2185B" stroke-width="3"/>
    <path d="M-62 0 A62 26 0 0 1 -28 -23 L-16 -10 A34 12 0 0 0 -34 0 Z M28 -23 A62 26 0 0 1 62 0 L34 0 A34 12 0 0 0 16 -10 Z M-28 23 A62 26 0 0 1 -62 0 L-34 0 A34 12 0 0 0 -16 10 Z M62 0 A62 26 0 0 1 28 23 L16 10 A34 12 0 0 0 34 0 Z"
          fill="#EC407A"/>
    <ellipse rx="34" ry="12" fill="#29B6F6" stroke="#C2185B" stroke-width="3"/>
  </g>

  <!-- rubber duck -->
  <g transform="translate(820 520)">
    <ellipse cx="0" cy="8" rx="40" ry="24" fill="#FFEB3B" stroke="#F9A825" stroke-width="3"/>
    <circle cx="22" cy="-22" r="20" fill="#FFEB3B" stroke="#F9A825" stroke-width="3"/>
    <path d="M38 -22 L58 -16 L38 -10 Z" fill="#FF9800" stroke="#E65100" stroke-width="2" stroke-linejoin="round"/>
    <circle cx="28" cy="-28" r="4" fill="#263238"/>
    <path d="M-18 0 Q-6 14 10 2" fill="none" stroke="#F9A825" stroke-width="3"/>
  </g>

'''

c = castkit.colours("loadinggirl")
bunches = [castkit.oval(-26, -86, 13, 13, c.hair), castkit.oval(26, -86, 13, 13, c.hair)]
fringe = f'<path d="M-25 -88 Q-24 -116 0 -114 Q24 -116 25 -88 Q14 -100 0 -98 Q-14 -100 -25 -88 Z" fill="{c.hair}"/>'
ties = ['<circle cx="-20" cy="-96" r="5" fill="#FFEB3B"/><circle cx="20" cy="-96" r="5" fill="#FFEB3B"/>']
smile = '<path d="M-9 -74 Q0 -66 9 -74" fill="none" stroke="#C62828" stroke-width="3" stroke-linecap="round"/>'
girl = [
    castkit.limb("M-12 0 V52 M10 0 V52", c.skin, None, 14),  # legs dangling into the pool
    '<path d="M-24 44 q24 -8 48 0" fill="none" stroke="#E1F5FE" stroke-width="4" stroke-linecap="round"/>',
    castkit.limb("M-20 -44 Q-38 -20 -34 -2 M20 -44 Q38 -20 34 -2", c.skin, None, 11),  # arms resting on the edge
    '<path d="M-22 -52 Q0 -58 22 -52 L24 2 Q0 10 -24 2 Z" fill="#FF4081" stroke="#C51162" stroke-width="3" stroke-linejoin="round"/>',
    '<circle cx="-8" cy="-30" r="4" fill="#FFF59D"/><circle cx="8" cy="-18" r="4" fill="#FFF59D"/><circle cx="10" cy="-40" r="4" fill="#FFF59D"/>',
    f'<rect x="-6" y="-62" width="12" height="12" fill="{c.skin}"/>',
] + castkit.head(c, (0, -86), (25, 25), back=bunches, fringe=[fringe], front=ties,
                 eyes=Eyes(18, 0, Eye(3.5, 4.5, None, 0, 0, "#263238")), cheeks=Cheeks(32, 10, 4, 4, 0.8), mouth=[smile])
print(SCENE + '  <g transform="translate(160 398)">\n    ' + "\n    ".join(girl) + "\n  </g>\n</svg>")
