// Names, constants and operands of kc68's assembly syntax in GNU form.
#include <string>
#include <string_view>
#include <vector>

#include "gas/gas.h"

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_name_start(char c) {
    return is_letter(c) || c == '_' || c == '$';
}

bool is_name_char(char c) {
    return is_name_start(c) || is_digit(c);
}

// False on empty text, so "L%" alone is not read as a numbered label.
bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!is_digit(c)) return false;
    return true;
}

// %d0-%d7 or %a0-%a7, as `classes` allows.
bool is_register(std::string_view text, std::string_view classes = "ad") {
    // Exactly three characters; "%pc" and "%sp" are not registers here.
    return text.size() == 3 && text[0] == '%' && classes.find(text[1]) != std::string_view::npos &&
           text[2] >= '0' && text[2] <= '7';
}

// A name written entirely of name characters, beginning with a letter, _ or $; with
// `parts`, also names joined by single % signs, such as c%switch.
bool is_plain_name(std::string_view name, bool parts) {
    // Refuses an empty name, a leading digit or %, a trailing %, a doubled %%, and any % when
    // parts is false: "c%switch" passes with parts, "c%%x" and "a%" do not.
    if (name.empty() || !is_name_start(name.front()) || name.back() == '%') return false;
    char previous = 0;
    for (char c : name) {
        if (c == '%' ? !parts || previous == '%' : !is_name_char(c)) return false;
        previous = c;
    }
    return true;
}

bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f');
}

// &0x and four lowercase hexadecimal digits.
bool is_register_mask(std::string_view text) {
    // Exactly four lowercase hex digits: "&0x1c00" passes, "&0x1C00" and "&0x3f" do not.
    if (text.size() != 7 || !text.starts_with("&0x")) return false;
    for (char c : text.substr(3))
        if (!is_hex_digit(c)) return false;
    return true;
}

// Whether `text` ends with the register part of an address mode: "(%aN)",
// "(%aN,%rM.l)" or "(%dN,%pc)", after at least one character of displacement.
bool ends_with_base(std::string_view text) {
    // The suffix "(%aN)" is five characters; size above 5 demands a displacement: in "8(%a6)" the
    // '(' sits at index 1.
    return text.size() > 5 && text.ends_with(')') && text[text.size() - 5] == '(' &&
           is_register(text.substr(text.size() - 4, 3), "a");
}

bool ends_with_index(std::string_view text) {
    // The suffix "(%aN,%rM.l)" is eleven characters, and its index may be a data or address
    // register: "4(%a0,%d1.l)".
    if (text.size() <= 11 || !text.ends_with(".l)")) return false;
    std::string_view tail = text.substr(text.size() - 11);
    return tail[0] == '(' && is_register(tail.substr(1, 3), "a") && tail[4] == ',' &&
           is_register(tail.substr(5, 3));
}

bool ends_with_pc_index(std::string_view text) {
    // The suffix "(%dN,%pc)" is nine characters, and only a data register may index.
    if (text.size() <= 9 || !text.ends_with(",%pc)")) return false;
    std::string_view tail = text.substr(text.size() - 9);
    return tail[0] == '(' && is_register(tail.substr(1, 3), "d");
}

}  // namespace

bool refuse(gas_line& line, std::string_view why, std::string_view text) {
    line.error = why;
    // Text is quoted when given, or when the reason ends with a space, so refuse(line, "bad name
    // ", "") still shows ''.
    if (!text.empty() || why.ends_with(' ')) line.error += quoted(text);
    return false;
}

std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string result = "'";
    for (char c : text) {
        // Converted to unsigned so that bytes of 0x80 and above index hex with their two nibbles,
        // e.g. 0x9b gives "\x9b".
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            result += "\\t";
        } else if (c == '\\' || c == '\'') {
            result += '\\';
            result += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            result += "\\x";
            result += hex[byte >> 4];
            result += hex[byte & 0xf];
        } else {
            result += c;
        }
    }
    result += '\'';
    return result;
}

bool put_name(gas_line& line, std::string_view name) {
    // "L%12" becomes ".L12"; "L%" followed by non-digits falls through to the ordinary name rules.
    if (name.starts_with("L%") && all_digits(name.substr(2))) {
        line.out += ".L";
        line.out += name.substr(2);
        return true;
    }
    const bool mapped = name.find('%') != std::string_view::npos;
    if (!is_plain_name(name, mapped)) return refuse(line, "bad name ", name);
    // GNU reads a trailing .b, .w, .l or .s on a symbol as an operand size.
    if (mapped && name.size() >= 2 && name[name.size() - 2] == '%' && is_letter(name.back()))
        return refuse(line, "the name would read as a sized operand: ", name);
    for (char c : name)
        line.out += c == '%' ? '.' : c;
    return true;
}

// An address or number expression: terms of numbers, numbered labels and names,
// each with any number of leading minus signs, joined by + and -.
bool put_constant(gas_line& line, std::string_view text) {
    // expect_term tracks whether a term or an operator comes next; a minus may stand where a term
    // is expected, a plus may not: "L%3-L%2+4" becomes ".L3-.L2+4", "--4" passes, "+4" and "4-"
    // are refused.
    bool expect_term = true;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '+' || c == '-') {
            if (expect_term && c == '+') return refuse(line, "bad constant ", text);
            line.out += c;
            expect_term = true;
            ++at;
            continue;
        }
        if (!expect_term) return refuse(line, "bad constant ", text);
        size_t end = at + 1;
        // Only digits are taken after "L%", so in "L%12x" the x arrives where an operator is
        // expected and the constant is refused.
        if (text.substr(at).starts_with("L%") && at + 2 < text.size() && is_digit(text[at + 2])) {
            end = at + 2;
            while (end < text.size() && is_digit(text[end]))
                ++end;
            if (!put_name(line, text.substr(at, end - at))) return false;
        } else if (is_name_start(c)) {
            // Percent signs are gathered into the name here and checked by put_name, which refuses
            // "a%%b".
            while (end < text.size() && (is_name_char(text[end]) || text[end] == '%'))
                ++end;
            if (!put_name(line, text.substr(at, end - at))) return false;
        } else if (is_digit(c)) {
            while (end < text.size() && is_digit(text[end]))
                ++end;
            // GNU reads a leading 0 as octal; kc68 writes plain decimal.
            if (c == '0' && end - at > 1)
                return refuse(line, "number with a leading zero ", text.substr(at, end - at));
            line.out += text.substr(at, end - at);
        } else {
            return refuse(line, "bad constant ", text);
        }
        expect_term = false;
        at = end;
    }
    if (expect_term) return refuse(line, "bad constant ", text);
    return true;
}

bool is_count(std::string_view text) {
    // "0" is a count, "07" and "" are not.
    return all_digits(text) && (text.size() == 1 || text.front() != '0');
}

// A plain signed decimal number, as in byte and short lines and quick moves.
bool put_integer(gas_line& line, std::string_view text) {
    // At most one leading minus: "-5" and "-0" pass, "--1" and "+1" are refused.
    if (!is_count(text.starts_with('-') ? text.substr(1) : text))
        return refuse(line, "not a decimal number: ", text);
    line.out += text;
    return true;
}

// One operand. An immediate of movm is its register mask.
bool put_operand(gas_line& line, std::string_view text, bool mask_allowed) {
    // Registers, (%aN), (%aN)+ and -(%aN) are copied unchanged.
    if (is_register(text) ||
        (text.size() == 5 && text.front() == '(' && text.back() == ')' &&
         is_register(text.substr(1, 3), "a")) ||
        (text.size() == 6 && text.starts_with('(') && text.ends_with(")+") &&
         is_register(text.substr(1, 3), "a")) ||
        (text.size() == 6 && text.starts_with("-(") && text.ends_with(')') &&
         is_register(text.substr(2, 3), "a"))) {
        line.out += text;
        return true;
    }
    if (text.starts_with('&')) {
        // With mask_allowed every immediate must be a mask, which passes through unchanged
        // ("&0x1c00" gives "#0x1c00"); otherwise "&L%4" gives "#.L4".
        if (mask_allowed && !is_register_mask(text))
            return refuse(line, "bad register mask ", text);
        line.out += '#';
        if (mask_allowed) {
            line.out += text.substr(1);
            return true;
        }
        return put_constant(line, text.substr(1));
    }
    if (ends_with_base(text)) {
        // The displacement is translated and the base copied: "x%y(%a0)" becomes "x.y(%a0)".
        if (!put_constant(line, text.substr(0, text.size() - 5))) return false;
        line.out += text.substr(text.size() - 5);
        return true;
    }
    if (ends_with_index(text)) {
        if (!put_constant(line, text.substr(0, text.size() - 11))) return false;
        line.out += text.substr(text.size() - 11);
        return true;
    }
    if (ends_with_pc_index(text)) {
        if (!put_constant(line, text.substr(0, text.size() - 9))) return false;
        // The two registers swap: "L%5(%d0,%pc)" becomes ".L5(%pc,%d0)", the data register being
        // the three characters after the '('.
        line.out += "(%pc,";
        line.out += text.substr(text.size() - 8, 3);
        line.out += ')';
        return true;
    }
    // Any other parenthesised form is refused; what is left is an absolute address or a number.
    if (text.find_first_of("()") != std::string_view::npos)
        return refuse(line, "bad operand ", text);
    return put_constant(line, text);
}

bool split_operands(gas_line& line, std::string_view text) {
    std::vector<std::string_view>& parts = line.parts;
    parts.clear();
    int depth = 0;
    size_t start = 0;
    // Commas inside parentheses do not split, so "4(%a0,%d1.l),%d0" gives two parts; a ')' before
    // its '(' is refused at once.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            if (--depth < 0) return refuse(line, "unbalanced parentheses");
        } else if (text[i] == ',' && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last part is pushed after the loop, so a trailing comma leaves an empty part that the
    // check below refuses.
    parts.push_back(text.substr(start));
    if (depth != 0) return refuse(line, "unbalanced parentheses");
    for (std::string_view part : parts)
        if (part.empty()) return refuse(line, "empty operand");
    return true;
}
