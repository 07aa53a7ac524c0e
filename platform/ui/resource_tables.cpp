/*
 * Reads the text table format into ResourceTables one line at a time. split_line turns a line into
 * tokens, and Parser treats them as a small state machine of blocks. It builds a menu or
 * accelerator table privately and adds it to the tables only at the block's end line, whereas each
 * string goes into the map as soon as its line is read. Open menu popups sit on a stack and are
 * attached to their parent when closed, so a nested popup is complete before it joins the menu.
 * Errors carry the line number, and tables finished before the faulty line stay in the caller's
 * tables.
 */
#include "platform/ui/resource_tables.h"

#include "platform/ui/keys.h"
#include "resources/commands/command_table.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// quoted separates quoted texts from words, so a quoted token is never taken as a keyword, number
// or symbol.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits one line into words and quoted texts; false on an unclosed quote or
// an unknown escape.
bool split_line(const std::string& line, std::vector<Token>& tokens, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Skipping '\r' lets files with CRLF line ends read like LF files.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token;
            token.quoted = true;
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    error = "unclosed quote";
                    return false;
                }
                char d = line[i++];
                // The closing quote ends the token. Text touching a quote starts a new token, so
                // a"b" gives the word a, then the quoted text b.
                if (d == '"')
                    break;
                if (d == '\\') {
                    // A backslash at the very end of the line counts as an unclosed quote.
                    if (i >= line.size()) {
                        error = "unclosed quote";
                        return false;
                    }
                    char e = line[i++];
                    if (e == 'n')
                        d = '\n';
                    else if (e == 't')
                        d = '\t';
                    else if (e == '"' || e == '\\')
                        d = e;
                    else {
                        error = std::string("unknown escape \\") + e;
                        return false;
                    }
                }
                token.text += d;
            }
            // Empty quotes give a quoted token with empty text.
            tokens.push_back(token);
        } else {
            Token token;
            // A word ends at whitespace, a quote or '#'.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '"' && line[i] != '#')
                token.text += line[i++];
            tokens.push_back(token);
        }
    }
    return true;
}

bool is_symbol(const Token& token)
{
    // A symbol starts with a letter or underscore; anything starting with a digit is read as a
    // number.
    if (token.quoted || token.text.empty())
        return false;
    const char first = token.text[0];
    return first == '_' || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

// A number, or the symbol of a row of the command table.
bool parse_id(const Token& token, unsigned& id)
{
    if (is_symbol(token))
        return symbol_id(token.text, id);
    if (token.quoted || token.text.empty())
        return false;
    // Only plain decimal digits pass: no sign, no hex and no spaces, all of which strtoul alone
    // would accept.
    for (char c : token.text) {
        if (c < '0' || c > '9')
            return false;
    }
    errno = 0;
    unsigned long value = std::strtoul(token.text.c_str(), nullptr, 10);
    // Ids fit in 16 bits: "65535" is accepted and "65536" fails. errno catches values too large
    // even for unsigned long.
    if (errno != 0 || value > 0xffffu)
        return false;
    id = unsigned(value);
    return true;
}

// "Shift+Ctrl+Alt+F5" or a quoted character.
bool parse_accel_key(const Token& token, AccelEntry& entry)
{
    // A quoted key must be exactly one character. Its byte value becomes the key, with no flags,
    // so the case is kept.
    if (token.quoted) {
        if (token.text.size() != 1)
            return false;
        entry.flags = 0;
        entry.key = static_cast<unsigned char>(token.text[0]);
        return true;
    }
    entry.flags = ACCEL_VIRTKEY;
    std::string rest = token.text;
    for (;;) {
        std::size_t plus = rest.find('+');
        // A '+' at the end is the key itself. For "Ctrl++", the modifier is "Ctrl", rest becomes
        // "+", and the loop stops because that '+' is the last character.
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        std::string modifier = rest.substr(0, plus);
        // Modifier names are case-sensitive, and any other word before a '+' fails the key.
        // "Shift+Ctrl+F5" gives the shift and control flags and the key name "F5".
        if (modifier == "Shift")
            entry.flags |= ACCEL_SHIFT;
        else if (modifier == "Ctrl")
            entry.flags |= ACCEL_CONTROL;
        else if (modifier == "Alt")
            entry.flags |= ACCEL_ALT;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    // A result of 0 from the name lookup counts as failure.
    entry.key = virtual_key_from_name(rest);
    return entry.key != 0;
}

class Parser {
public:
    explicit Parser(ResourceTables& tables) : tables_(tables) {}

    bool line(const std::vector<Token>& t, std::string& error);
    bool finish(std::string& error);

private:
    enum Block { NONE, MENU, ACCELERATORS, STRINGS };
    ResourceTables& tables_;
    Block block_ = NONE;
    MenuTable menu_;
    AccelTable accel_;
    std::vector<MenuItem> popups_; // open popups, innermost last

    std::vector<MenuItem>& current_items()
    {
        // Items go into the innermost open popup, or into the menu's top level when none is open.
        return popups_.empty() ? menu_.items : popups_.back().items;
    }
};

bool Parser::line(const std::vector<Token>& t, std::string& error)
{
    if (t.empty())
        return true;
    // A quoted first token gives an empty word, which matches no keyword.
    const std::string& word = t[0].quoted ? std::string() : t[0].text;
    // Outside a block only the three headers are allowed: menu and accelerators with an id,
    // strings with none.
    if (block_ == NONE) {
        unsigned id = 0;
        if (word == "menu" && t.size() == 2 && parse_id(t[1], id)) {
            block_ = MENU;
            // Each block starts a fresh table, so nothing carries over from the previous one.
            menu_ = MenuTable{id, {}};
        } else if (word == "accelerators" && t.size() == 2 && parse_id(t[1], id)) {
            block_ = ACCELERATORS;
            accel_ = AccelTable{id, {}};
        } else if (word == "strings" && t.size() == 1) {
            block_ = STRINGS;
        } else {
            error = "expected menu, accelerators or strings";
            return false;
        }
        return true;
    }
    if (word == "end" && t.size() == 1) {
        // end first closes the innermost open popup. The block itself ends only when no popup is
        // open.
        if (block_ == MENU && !popups_.empty()) {
            MenuItem popup = std::move(popups_.back());
            popups_.pop_back();
            // After the pop, current_items is the parent, so the closed popup joins the next outer
            // popup or the menu bar.
            current_items().push_back(std::move(popup));
            return true;
        }
        if (block_ == MENU)
            tables_.menus.push_back(std::move(menu_));
        else if (block_ == ACCELERATORS)
            tables_.accelerators.push_back(std::move(accel_));
        // A strings block just ends here, because its entries are already stored.
        block_ = NONE;
        return true;
    }
    switch (block_) {
    case MENU: {
        MenuItem item;
        // A popup needs a quoted text; its items follow until its end.
        if (word == "popup" && t.size() == 2 && t[1].quoted) {
            item.kind = MenuItem::POPUP;
            item.text = t[1].text;
            popups_.push_back(std::move(item));
            return true;
        }
        if (word == "separator" && t.size() == 1) {
            item.kind = MenuItem::SEPARATOR;
            current_items().push_back(item);
            return true;
        }
        if (word == "item" && (t.size() == 2 || t.size() == 3)) {
            const CommandInfo* command = is_symbol(t[1]) ? find_command_symbol(t[1].text) : nullptr;
            // A symbol missing from the command table is reported by name; numeric ids need no
            // command.
            if (is_symbol(t[1]) && !command) {
                error = "unknown command " + t[1].text;
                return false;
            }
            // An item without a text shows its command's menu text.
            const bool textGiven = t.size() == 3 && t[2].quoted;
            // Without a quoted text the line must be exactly a known command symbol. item 32781
            // and item ID_X word both fail, while item ID_X "Text" passes.
            if (!parse_id(t[1], item.id) || (!textGiven && !(command && t.size() == 2))) {
                error = "expected popup, item, separator or end";
                return false;
            }
            // command is non-null whenever no text is given, because the check above rejects every
            // other case.
            item.text = textGiven ? t[2].text : command->menu;
            // Menu bar entries must be popups, so an item at the top level is rejected.
            if (popups_.empty()) {
                error = "menu item outside a popup";
                return false;
            }
            current_items().push_back(item);
            return true;
        }
        error = "expected popup, item, separator or end";
        return false;
    }
    case ACCELERATORS: {
        AccelEntry entry;
        // Reports an unknown command symbol by name rather than with the generic error.
        if (t.size() == 2 && is_symbol(t[1]) && !find_command_symbol(t[1].text)) {
            error = "unknown command " + t[1].text;
            return false;
        }
        // Exactly a key, then an id; the key's flags and code come from parse_accel_key.
        if (t.size() == 2 && parse_accel_key(t[0], entry) && parse_id(t[1], entry.id)) {
            accel_.entries.push_back(entry);
            return true;
        }
        error = "expected a key and a command id";
        return false;
    }
    case STRINGS: {
        unsigned id = 0;
        if (t.size() == 2 && parse_id(t[0], id) && t[1].quoted) {
            // A later line with the same id replaces the earlier text.
            tables_.strings[id] = t[1].text;
            return true;
        }
        error = "expected an id and a quoted text";
        return false;
    }
    case NONE:
        break;
    }
    return true;
}

bool Parser::finish(std::string& error)
{
    // A block still open when the text ends is an error, reported at the last line number read.
    if (block_ != NONE) {
        error = "missing end";
        return false;
    }
    return true;
}

} // namespace

const MenuTable* ResourceTables::find_menu(unsigned id) const
{
    // A linear search: when ids repeat, the first table read wins.
    for (const MenuTable& menu : menus) {
        if (menu.id == id)
            return &menu;
    }
    return nullptr;
}

const AccelTable* ResourceTables::find_accelerators(unsigned id) const
{
    for (const AccelTable& table : accelerators) {
        if (table.id == id)
            return &table;
    }
    return nullptr;
}

const std::string* ResourceTables::find_string(unsigned id) const
{
    auto it = strings.find(id);
    return it == strings.end() ? nullptr : &it->second;
}

bool parse_resource_tables(const std::string& text, ResourceTables& tables, std::string& error)
{
    Parser parser(tables);
    std::istringstream in(text);
    std::string line;
    // Counts lines from 1, matching getline's reads, so the number names the faulty line.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<Token> tokens;
        std::string fault;
        if (!split_line(line, tokens, fault) || !parser.line(tokens, fault)) {
            error = "line " + std::to_string(number) + ": " + fault;
            return false;
        }
    }
    std::string fault;
    if (!parser.finish(fault)) {
        error = "line " + std::to_string(number) + ": " + fault;
        return false;
    }
    return true;
}

bool load_resource_tables(const std::string& path, ResourceTables& tables, std::string& error)
{
    // Binary mode passes the bytes unchanged; split_line drops the '\r' of CRLF ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!parse_resource_tables(text.str(), tables, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string prompt_long(const std::string& text)
{
    // With no break, find gives npos and substr returns the whole text. "Basic Object
    // Editor\nDetail Editor" gives "Basic Object Editor".
    return text.substr(0, text.find('\n'));
}

std::string prompt_short(const std::string& text)
{
    std::size_t cut = text.find('\n');
    // The short half is everything after the first break, here "Detail Editor".
    return cut == std::string::npos ? std::string() : text.substr(cut + 1);
}
