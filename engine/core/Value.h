// A small tree of values (dictionary, array, string, number, bool, none), the parameter
// objects that the game hands across to the Java side.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace sol {

class Value;
using ValueArray = std::vector<Value>;
using ValueDict = std::map<std::string, Value>;

class Value {
public:
    using Storage = std::variant<std::monostate, bool, double, std::string, ValueArray, ValueDict>;

    Value() = default;
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(double d) : data_(d) {}
    Value(bool b) : data_(b) {}
    Value(ValueArray a) : data_(std::move(a)) {}
    Value(ValueDict d) : data_(std::move(d)) {}

    [[nodiscard]] bool isNone() const { return std::holds_alternative<std::monostate>(data_); }
    [[nodiscard]] const std::string* asString() const { return std::get_if<std::string>(&data_); }
    [[nodiscard]] const ValueArray* asArray() const { return std::get_if<ValueArray>(&data_); }
    [[nodiscard]] const ValueDict* asDict() const { return std::get_if<ValueDict>(&data_); }
    [[nodiscard]] const Storage& storage() const { return data_; }

private:
    Storage data_;
};

} // namespace sol
