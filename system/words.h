// Words and numbers in text, as the readers of input, of the settings file and of the games read
// them.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

// The text with its ASCII capitals made small: names that are read in any case.
inline std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The white space of the C locale, which separates the words.
inline int isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An optionally signed run of decimal digits, as a reader gathered it, into value. 0 (value
// unchanged) when it holds no digit or does not fit an int.
inline int integerFromText(const std::string& text, int& value) {
    if (text.empty() || text == "+" || text == "-") return 0;
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return 0;
    value = int(parsed);
    return 1;
}
