/*
 * Turns the text of a key script into a list of tokens. split cuts the text at blanks outside
 * quotes, parse_token takes off a +MS: or wait= prefix, and parse_action hands the rest to the
 * parser for quoted text or for joined keys. These steps return false with the error text filled
 * in, and the first failure ends the parse, so no partial script gets out. The raw pieces are
 * views into the script text, which must stay alive and unchanged during the call. Reading a
 * script file is a separate step that parses nothing.
 */
#include "host/key_script.h"

#include <cctype>
#include <cstdio>

namespace host {

namespace {

// Plain comparisons do not depend on the locale and are defined for negative char values, which
// std::isspace is not.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Milliseconds: 1 to 9 digits, so that any value fits the 32-bit count.
std::optional<uint32_t> parse_ms(std::string_view s) {
    // Without the test for empty text, "wait=" with nothing after it would pass as a wait of 0.
    if (s.empty() || s.size() > 9) return std::nullopt;
    uint32_t v = 0;
    for (char c : s) {
        if (!digit(c)) return std::nullopt;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    return v;
}

// Splits the script into raw tokens: runs of non-blanks, where a quoted part may hold
// blanks. Returns false on an unterminated quote.
bool split(std::string_view text, std::vector<std::string_view>& out, std::string& error) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (blank(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // A quote may open in the middle of a piece: x"a b" stays one piece here, and the later
        // parsers judge whether it makes sense.
        while (i < text.size() && !blank(text[i])) {
            if (text[i] == '"') {
                // Step past the opening quote, then look for the closing one. A backslash takes
                // the next character with it, so \" does not close the text. A backslash at the
                // very end carries i beyond the size, which the >= test reports as unterminated.
                ++i;
                while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
                if (i >= text.size()) {
                    error = "unterminated quoted text: " + std::string(text.substr(start));
                    return false;
                }
            }
            ++i;
        }
        out.push_back(text.substr(start, i - start));
    }
    return true;
}

// The characters of a quoted token, each as its keystroke.
bool parse_quoted(std::string_view tok, std::vector<BiosKey>& keys, std::string& error) {
    if (tok.size() < 2 || tok.front() != '"' || tok.back() != '"') {
        error = "malformed quoted text: " + std::string(tok);
        return false;
    }
    const std::string_view body = tok.substr(1, tok.size() - 2);
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        // A bare quote inside the body means that the text closed earlier, as in "a""b", which
        // split passes on as one piece.
        if (c == '"') {
            error = "text after the closing quote: " + std::string(tok);
            return false;
        }
        if (c == '\\') {
            if (i + 1 >= body.size() || (body[i + 1] != '"' && body[i + 1] != '\\')) {
                error = "only \\\" and \\\\ may follow a backslash in quoted text: " + std::string(tok);
                return false;
            }
            // Takes the escaped character and steps over it, so that an escaped quote does not
            // meet the test for a closing quote.
            c = body[++i];
        }
        const auto key = bios_key_for_char(c);
        if (!key) {
            error = "quoted text may hold printable ASCII characters only: " + std::string(tok);
            return false;
        }
        keys.push_back(*key);
    }
    return true;
}

// A key name or a single printable character.
bool parse_key(std::string_view part, std::vector<BiosKey>& keys, std::string& error) {
    std::optional<BiosKey> key;
    if (part.size() == 1) key = bios_key_for_char(part[0]);
    else key = bios_key_by_name(part);
    if (!key) {
        error = "unknown key: " + std::string(part);
        return false;
    }
    keys.push_back(*key);
    return true;
}

// Keys typed together: a name, a character, or parts joined by "+".
bool parse_combo(std::string_view tok, std::vector<BiosKey>& keys, std::string& error) {
    // A single character is taken before the search for separators, which is what lets + stand for
    // itself.
    if (tok.size() == 1) return parse_key(tok, keys, error);
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = tok.find('+', start);
        // For a+b the first part is "a" and start moves to 2, where no further + is found and the
        // part runs to the end. An empty part catches "a+", "+a" and "a++" alike.
        const std::string_view part = tok.substr(start, plus == std::string_view::npos ? plus : plus - start);
        if (part.empty()) {
            error = "empty key in: " + std::string(tok);
            return false;
        }
        if (!parse_key(part, keys, error)) return false;
        if (plus == std::string_view::npos) return true;
        start = plus + 1;
    }
}

// An action: snap, quoted text or keys. Quoted text untimed gives one token a character.
bool parse_action(std::string_view tok, bool timed, uint32_t ms, std::vector<ScriptToken>& out,
                  std::string& error) {
    if (tok == "snap") {
        out.push_back(ScriptToken{ScriptToken::Kind::snap, {}, ms, timed});
        return true;
    }
    std::vector<BiosKey> keys;
    if (tok.front() == '"') {
        if (!parse_quoted(tok, keys, error)) return false;
        if (timed) {
            if (keys.empty()) {
                error = "a timed token must type something: +" + std::to_string(ms) + ":" + std::string(tok);
                return false;
            }
            out.push_back(ScriptToken{ScriptToken::Kind::keys, std::move(keys), ms, true});
        } else {
            // Untimed "hi" becomes two tokens, so each key waits for its turn; +50:"hi" is one
            // token that holds both. Untimed empty quotes add no token and are no error.
            for (BiosKey k : keys) out.push_back(ScriptToken{ScriptToken::Kind::keys, {k}, 0, false});
        }
        return true;
    }
    if (!parse_combo(tok, keys, error)) return false;
    out.push_back(ScriptToken{ScriptToken::Kind::keys, std::move(keys), ms, timed});
    return true;
}

// A leading + marks a timed token only when a digit follows, so a lone + goes on to the key
// parsers. The wait= prefix is tested before them too, or it would be looked up as a key name.
bool parse_token(std::string_view tok, std::vector<ScriptToken>& out, std::string& error) {
    if (tok.size() > 1 && tok[0] == '+' && digit(tok[1])) {
        const std::size_t colon = tok.find(':');
        // In +250:a the colon is at index 4, so the digits are the 3 characters from index 1.
        const auto ms = colon == std::string_view::npos ? std::nullopt : parse_ms(tok.substr(1, colon - 1));
        // The order matters: ms is empty when there is no colon, so colon + 1 is not reached with
        // npos, where it would wrap to 0.
        if (!ms || colon + 1 >= tok.size()) {
            error = "malformed timed token (+MS:KEY or +MS:snap): " + std::string(tok);
            return false;
        }
        const std::string_view action = tok.substr(colon + 1);
        // This refuses +5:+ as well; a timed plus has to be quoted, as in +5:"+".
        if (action.starts_with("wait=") || action.starts_with("+")) {
            error = "a timed token types keys or takes a snap: " + std::string(tok);
            return false;
        }
        return parse_action(action, true, *ms, out, error);
    }
    if (tok.starts_with("wait=")) {
        const auto ms = parse_ms(tok.substr(5));
        if (!ms) {
            error = "malformed wait (wait=MS): " + std::string(tok);
            return false;
        }
        out.push_back(ScriptToken{ScriptToken::Kind::wait, {}, *ms, false});
        return true;
    }
    return parse_action(tok, false, 0, out, error);
}

} // namespace

// Blank or empty text gives an empty list, not nullopt, so a caller can tell an empty script from
// a malformed one.
std::optional<std::vector<ScriptToken>> parse_key_script(std::string_view text, std::string& error) {
    std::vector<std::string_view> raw;
    if (!split(text, raw, error)) return std::nullopt;
    std::vector<ScriptToken> out;
    for (std::string_view tok : raw)
        if (!parse_token(tok, out, error)) return std::nullopt;
    return out;
}

std::optional<std::string> read_key_script_file(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read the key script " + path;
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    bool failed = false;
    // One byte past the limit tells a file that is too large; a device that never ends
    // (/dev/zero) stops there too.
    while (text.size() <= max_key_script_bytes) {
        // A file of exactly 1048576 bytes fills 256 reads, and one more read finds the end, so it
        // is accepted. The text can pass the limit by at most one buffer before the loop stops.
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        text.append(buffer, n);
        if (n < sizeof buffer) {
            // A short read means the end or an error. ferror tells them apart and has to be asked
            // before fclose, after which f may not be used.
            failed = std::ferror(f) != 0;   // a directory reads as an error
            break;
        }
    }
    std::fclose(f);
    if (failed) {
        error = "cannot read the key script " + path;
        return std::nullopt;
    }
    if (text.size() > max_key_script_bytes) {
        error = "the key script " + path + " is larger than " +
                std::to_string(max_key_script_bytes / 1024) + " KB";
        return std::nullopt;
    }
    return text;
}

} // namespace host
