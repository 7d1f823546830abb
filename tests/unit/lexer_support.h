// Runs the line reader and the scanner over a text held in memory and records the
// tokens, the listing and the error numbers it listed.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/driver.h"
#include "lexer/lexer.h"

struct lexed_text {
    std::string tokens;   // the tokens, blank-separated, in the form of token_text
    std::string errors;   // listed error numbers, blank-separated, in listing order
    std::string listing;  // the whole listing
    int16_t error_count;
};

// Operators and keywords as the source writes them.
inline const char* fixed_token_text(int16_t token) {
    static const char* const texts[] = {
        nullptr,  nullptr, nullptr,  nullptr,    nullptr, nullptr,    "+",        "-",
        "*",      "/",     "<<",     ">>",       "%",     "==",       "!=",       "<",
        "<=",     ">",     ">=",     "=",        "+=",    "-=",       "*=",       "/=",
        "%=",     "<<=",   ">>=",    "&=",       "|=",    "++",       "--",       "?",
        "~",      ",",     ":",      ";",        "^",     "[",        "]",        "{",
        "}",      "(",     ")",      "->",       ".",     "||",       "&&",       "!",
        "|",      "&",     "int",    "void",     "char",  "float",    "double",   "struct",
        "union",  "long",  "short",  "unsigned", "auto",  "extern",   "register", "typedef",
        "static", "goto",  "return", "sizeof",   "break", "continue", "if",       "else",
        "for",    "do",    "while",  "switch",   "case",  "default",  "enum",     "<eof>",
    };
    if (token < 0 || token > tok_eof) return "<bad>";
    return texts[token] != nullptr ? texts[token] : "<bad>";
}

// The current token as text: id:NAME, #VALUE, "TEXT" (bytes outside 32..126 as
// \xHH), ~REAL (printed with %g), or the fixed text of an operator or keyword.
inline std::string token_text() {
    char number[64];
    switch (current_token) {
        case tok_ident: {
            // The length and hash the scanner keeps must be those of the name.
            const bool kept = token_name_text() == std::string_view(token_name) &&
                              token_name_hash == name_hash(token_name);
            return std::string("id:") + token_name + (kept ? "" : "<length or hash wrong>");
        }
        case tok_int_const:
            std::snprintf(number, sizeof number, "#%d", int_value);
            return number;
        case tok_real_const:
            std::snprintf(number, sizeof number, "~%g", real_value);
            return number;
        case tok_string_const: {
            std::string s = "\"";
            for (const char* p = string_text; *p != '\0'; ++p) {
                auto c = static_cast<unsigned char>(*p);
                if (c >= 32 && c < 127) {
                    s += static_cast<char>(c);
                } else {
                    std::snprintf(number, sizeof number, "\\x%02x", c);
                    s += number;
                }
            }
            return s + "\"";
        }
        default:
            return fixed_token_text(current_token);
    }
}

// Opens the text as the source file (through a temporary file, so that any byte,
// NUL included, can be read), with the listing going to memory.
struct lexer_session {
    char* listing_data = nullptr;
    size_t listing_size = 0;

    explicit lexer_session(std::string_view text) {
        reset_pools();
        reset_source_state();
        source_file = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), source_file);
        std::rewind(source_file);
        attach_writer(listing_file, open_memstream(&listing_data, &listing_size));
    }

    // Closes the files and returns the listing.
    std::string finish() {
        close_writer(listing_file);
        std::string listing(listing_data, listing_size);
        std::free(listing_data);
        listing_data = nullptr;
        if (source_file != nullptr) std::fclose(source_file);
        source_file = nullptr;
        reset_pools();
        return listing;
    }
};

// The error numbers of a listing, in the order they are listed.
inline std::string listed_errors(const std::string& listing) {
    std::string errors;
    const std::string marker = " *** error ";
    for (size_t at = listing.find(marker); at != std::string::npos;
         at = listing.find(marker, at + 1)) {
        size_t end = listing.find('\n', at);
        if (!errors.empty()) errors += ' ';
        errors += listing.substr(at + marker.size(), end - at - marker.size());
    }
    return errors;
}

// Scans the whole text, priming the scanner as the driver does.
inline lexed_text scan_text(std::string_view text) {
    lexer_session session(text);
    lexed_text result;
    next_char();
    next_token();
    for (int guard = 0; current_token != tok_eof && guard < 10000; ++guard) {
        if (!result.tokens.empty()) result.tokens += ' ';
        result.tokens += token_text();
        next_token();
    }
    result.error_count = error_count;
    result.listing = session.finish();
    result.errors = listed_errors(result.listing);
    return result;
}
