#pragma once

// JSON text written as it goes, for answers of thousands of entries (an
// outline of 2000 items, every file's diagnostics): a value of nlohmann's
// costs allocations for each member, this only appends. Reading JSON is
// nlohmann's alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonText {
public:
    JsonText &BeginObject() { return Open('{'); }
    JsonText &EndObject() { return Close('}'); }
    JsonText &BeginArray() { return Open('['); }
    JsonText &EndArray() { return Close(']'); }
    // A member's name; its value follows.
    JsonText &Key(std::string_view name);
    // A string: UTF-8, a malformed byte written as U+FFFD.
    JsonText &String(std::string_view text);
    JsonText &Number(int64_t number);
    JsonText &Bool(bool value);
    JsonText &Null();
    // A value already written as JSON text.
    JsonText &Raw(std::string_view json);

    // Room for this many bytes, for a text of known size.
    void Reserve(size_t bytes) { out.reserve(bytes); }

    const std::string &Text() const { return out; }
    std::string Take() { return std::move(out); }

private:
    JsonText &Open(char bracket);
    JsonText &Close(char bracket);
    void Separate();

    std::string out;
    std::vector<bool> hasMember; // for each open object or array
    bool afterKey = false;
};
