// Lexer: turns script text into tokens, tracking line and column the way compile-error reports need.
#include "sq_lexer.h"

#include <cstdlib>
#include <cstring>

namespace sq {

namespace {

struct Keyword {
    const char *text;
    int token;
};

const Keyword keywords[] = {
    {"while", TK_WHILE}, {"do", TK_DO}, {"if", TK_IF}, {"else", TK_ELSE}, {"break", TK_BREAK},
    {"continue", TK_CONTINUE}, {"return", TK_RETURN}, {"null", TK_NULL}, {"function", TK_FUNCTION},
    {"local", TK_LOCAL}, {"for", TK_FOR}, {"foreach", TK_FOREACH}, {"in", TK_IN}, {"typeof", TK_TYPEOF},
    {"base", TK_BASE}, {"delete", TK_DELETE}, {"try", TK_TRY}, {"catch", TK_CATCH}, {"throw", TK_THROW},
    {"clone", TK_CLONE}, {"yield", TK_YIELD}, {"resume", TK_RESUME}, {"switch", TK_SWITCH},
    {"case", TK_CASE}, {"default", TK_DEFAULT}, {"this", TK_THIS}, {"class", TK_CLASS},
    {"extends", TK_EXTENDS}, {"constructor", TK_CONSTRUCTOR}, {"instanceof", TK_INSTANCEOF},
    {"true", TK_TRUE}, {"false", TK_FALSE}, {"static", TK_STATIC}, {"enum", TK_ENUM}, {"const", TK_CONST},
    {"__LINE__", TK_LINE}, {"__FILE__", TK_FILE},
};

bool isIdStart(int c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isHex(int c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hexValue(int c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

void appendUtf8(std::string &out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

const char *tokenName(int tok)
{
    switch (tok) {
    case TK_IDENTIFIER: return "IDENTIFIER";
    case TK_STRING_LITERAL: return "STRING_LITERAL";
    case TK_INTEGER: return "INTEGER";
    case TK_FLOAT: return "FLOAT";
    case TK_DOUBLE_COLON: return "::";
    case TK_NEWSLOT: return "<-";
    case TK_VARPARAMS: return "...";
    case TK_ATTR_OPEN: return "</";
    case TK_ATTR_CLOSE: return "/>";
    default: break;
    }
    for (const Keyword &k : keywords)
        if (k.token == tok)
            return k.text;
    static thread_local char single[2];
    single[0] = char(tok);
    single[1] = 0;
    return single;
}

Lexer::Lexer(const char *src, size_t len) : src_(src), len_(len) {}

bool Lexer::blockComment()
{
    // newlines inside a block comment count lines but keep the column running
    for (;;) {
        int c = cur();
        if (c == -1)
            return fail("missing \"*/\" in comment");
        if (c == '*') {
            next();
            if (cur() == '/') {
                next();
                return true;
            }
            continue;
        }
        if (c == '\n')
            line++;
        next();
    }
}

void Lexer::lineComment()
{
    while (cur() != '\n' && cur() != -1)
        next();
}

bool Lexer::escape(std::string &out)
{
    next();
    int c = cur();
    switch (c) {
    case 't': out += '\t'; break;
    case 'a': out += '\a'; break;
    case 'b': out += '\b'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 'v': out += '\v'; break;
    case 'f': out += '\f'; break;
    case '0': out += '\0'; break;
    case '\\': out += '\\'; break;
    case '"': out += '"'; break;
    case '\'': out += '\''; break;
    case 'x': {
        next();
        if (!isHex(cur()))
            return fail("hexadecimal number expected");
        int v = 0;
        for (int n = 0; n < 2 && isHex(cur()); n++) {
            v = v * 16 + hexValue(cur());
            next();
        }
        out += char(v);
        return true;
    }
    case 'u':
    case 'U': {
        int digits = c == 'u' ? 4 : 8;
        next();
        if (!isHex(cur()))
            return fail("hexadecimal number expected");
        unsigned v = 0;
        for (int n = 0; n < digits && isHex(cur()); n++) {
            v = v * 16 + hexValue(cur());
            next();
        }
        appendUtf8(out, v);
        return true;
    }
    default:
        return fail("unrecognised escaper char");
    }
    next();
    return true;
}

bool Lexer::readString(int delim, bool verbatim)
{
    std::string out;
    next();
    for (;;) {
        int c = cur();
        if (c == -1)
            return fail("unfinished string");
        if (c == '\n' && !verbatim)
            return fail("newline in a constant");
        if (c == delim) {
            next();
            if (verbatim && cur() == delim) {
                out += char(delim);
                next();
                continue;
            }
            break;
        }
        if (c == '\\' && !verbatim) {
            if (!escape(out))
                return false;
            continue;
        }
        if (c == '\n')
            line++;
        out += char(c);
        next();
    }
    if (delim == '\'') {
        if (out.empty())
            return fail("empty constant");
        if (out.size() > 1)
            return fail("constant too long");
        token = TK_INTEGER;
        ival = (signed char)out[0];
        return true;
    }
    token = TK_STRING_LITERAL;
    str = std::move(out);
    return true;
}

bool Lexer::readNumber()
{
    size_t start = pos_;
    int first = cur();
    next();
    if (first == '0' && (cur() == 'x' || cur() == 'X')) {
        next();
        unsigned v = 0;
        int n = 0;
        while (isHex(cur())) {
            v = v * 16 + hexValue(cur());
            next();
            if (++n > 8)
                return fail("too many digits for an Hex number");
        }
        token = TK_INTEGER;
        ival = int(v);
        return true;
    }
    if (first == '0' && cur() >= '0' && cur() <= '7') {
        unsigned v = 0;
        while (cur() >= '0' && cur() <= '7') {
            v = v * 8 + unsigned(cur() - '0');
            next();
        }
        if (isDigit(cur()))
            return fail("invalid octal number");
        token = TK_INTEGER;
        ival = int(v);
        return true;
    }
    // digits, dots and exponents in any order make one token (1.2.3 reads as 1.2), as in the reference
    bool isFloat = false;
    for (;;) {
        int c = cur();
        if (isDigit(c)) {
            next();
        } else if (c == '.') {
            isFloat = true;
            next();
        } else if (c == 'e' || c == 'E') {
            isFloat = true;
            next();
            if (cur() == '+' || cur() == '-')
                next();
            if (!isDigit(cur()))
                return fail("exponent expected");
        } else {
            break;
        }
    }
    std::string text(src_ + start, pos_ - start);
    if (isFloat) {
        token = TK_FLOAT;
        fval = float(strtod(text.c_str(), nullptr));
        return true;
    }
    unsigned v = 0;
    for (char ch : text)
        v = v * 10 + unsigned(ch - '0');
    token = TK_INTEGER;
    ival = int(v);
    return true;
}

int Lexer::readIdentifier()
{
    size_t start = pos_;
    while (isIdStart(cur()) || isDigit(cur()))
        next();
    str.assign(src_ + start, pos_ - start);
    for (const Keyword &k : keywords)
        if (str == k.text)
            return k.token;
    return TK_IDENTIFIER;
}

int Lexer::lex()
{
    prevTokenLine = tokenLine;
    newlineBefore = false;
    for (;;) {
        tokenLine = line;
        tokenColumn = column;
        int c = cur();
        switch (c) {
        case -1: return token = TK_EOF;
        case '\n':
            line++;
            next();
            column = 1;
            newlineBefore = true;
            continue;
        case ' ': case '\t': case '\r': case '\f': case '\v':
            next();
            continue;
        case '#':
            lineComment();
            continue;
        case '/':
            next();
            if (cur() == '*') {
                next();
                if (!blockComment())
                    return token = -1;
                continue;
            }
            if (cur() == '/') {
                lineComment();
                continue;
            }
            if (cur() == '=') { next(); return token = TK_DIVEQ; }
            if (cur() == '>') { next(); return token = TK_ATTR_CLOSE; }
            return token = '/';
        case '=':
            next();
            if (cur() == '=') { next(); return token = TK_EQ; }
            return token = '=';
        case '<':
            next();
            if (cur() == '=') {
                next();
                if (cur() == '>') { next(); return token = TK_3WAYSCMP; }
                return token = TK_LE;
            }
            if (cur() == '-') { next(); return token = TK_NEWSLOT; }
            if (cur() == '<') { next(); return token = TK_SHIFTL; }
            if (cur() == '/') { next(); return token = TK_ATTR_OPEN; }
            return token = '<';
        case '>':
            next();
            if (cur() == '=') { next(); return token = TK_GE; }
            if (cur() == '>') {
                next();
                if (cur() == '>') { next(); return token = TK_USHIFTR; }
                return token = TK_SHIFTR;
            }
            return token = '>';
        case '!':
            next();
            if (cur() == '=') { next(); return token = TK_NE; }
            return token = '!';
        case '@':
            next();
            if (cur() == '"') {
                if (!readString('"', true))
                    return token = -1;
                return token;
            }
            return token = '@';
        case '"':
        case '\'':
            if (!readString(c, false))
                return token = -1;
            return token;
        case '{': case '}': case '(': case ')': case '[': case ']': case ';': case ',': case '?':
        case '^': case '~':
            next();
            return token = c;
        case '.':
            next();
            if (cur() != '.')
                return token = '.';
            next();
            if (cur() != '.') {
                error = "invalid token '..'";
                return token = -1;
            }
            next();
            return token = TK_VARPARAMS;
        case '&':
            next();
            if (cur() == '&') { next(); return token = TK_AND; }
            return token = '&';
        case '|':
            next();
            if (cur() == '|') { next(); return token = TK_OR; }
            return token = '|';
        case ':':
            next();
            if (cur() == ':') { next(); return token = TK_DOUBLE_COLON; }
            return token = ':';
        case '*':
            next();
            if (cur() == '=') { next(); return token = TK_MULEQ; }
            return token = '*';
        case '%':
            next();
            if (cur() == '=') { next(); return token = TK_MODEQ; }
            return token = '%';
        case '-':
            next();
            if (cur() == '=') { next(); return token = TK_MINUSEQ; }
            if (cur() == '-') { next(); return token = TK_MINUSMINUS; }
            return token = '-';
        case '+':
            next();
            if (cur() == '=') { next(); return token = TK_PLUSEQ; }
            if (cur() == '+') { next(); return token = TK_PLUSPLUS; }
            return token = '+';
        default:
            if (isDigit(c)) {
                if (!readNumber())
                    return token = -1;
                return token;
            }
            if (isIdStart(c))
                return token = readIdentifier();
            if ((c >= 0 && c < 32) || c == 127)
            {
                fail("unexpected character(control)");
                return token = -1;
            }
            // an unknown character is a token of its own; the parser rejects it in context
            next();
            return token = c;
        }
    }
}

} // namespace sq
