// Lexer: turns script text into tokens, tracking line and column the way compile-error reports need.
#pragma once

#include <string>

namespace sq {

enum Token {
    TK_EOF = 0,
    // single characters use their own code below 256
    TK_IDENTIFIER = 258, TK_STRING_LITERAL, TK_INTEGER, TK_FLOAT,
    TK_BASE, TK_DELETE, TK_EQ, TK_NE, TK_LE, TK_GE, TK_SWITCH, TK_AND, TK_OR, TK_IF, TK_ELSE,
    TK_WHILE, TK_BREAK, TK_FOR, TK_DO, TK_NULL, TK_FOREACH, TK_IN, TK_NEWSLOT, TK_LOCAL,
    TK_CLONE, TK_FUNCTION, TK_RETURN, TK_TYPEOF, TK_PLUSEQ, TK_MINUSEQ, TK_CONTINUE, TK_YIELD,
    TK_TRY, TK_CATCH, TK_THROW, TK_SHIFTL, TK_SHIFTR, TK_RESUME, TK_DOUBLE_COLON, TK_CASE, TK_DEFAULT,
    TK_THIS, TK_PLUSPLUS, TK_MINUSMINUS, TK_3WAYSCMP, TK_USHIFTR, TK_CLASS, TK_EXTENDS, TK_CONSTRUCTOR,
    TK_INSTANCEOF, TK_VARPARAMS, TK_LINE, TK_FILE, TK_TRUE, TK_FALSE, TK_MULEQ, TK_DIVEQ, TK_MODEQ,
    TK_ATTR_OPEN, TK_ATTR_CLOSE, TK_STATIC, TK_ENUM, TK_CONST
};

class Lexer {
public:
    Lexer(const char *src, size_t len);
    int lex();
    int token = 0;
    std::string str;    // identifier or string literal text
    int ival = 0;
    float fval = 0;
    int line = 1;       // line of the lookahead character
    int column = 0;     // column of the lookahead character (the first line counts from 0, as the reference does)
    int tokenLine = 1;  // line where the current token started
    int tokenColumn = 1;
    int prevTokenLine = 1;
    bool newlineBefore = false;
    std::string error;  // set when lexing failed; lex() then returns -1

private:
    int cur() const { return pos_ < len_ ? (unsigned char)src_[pos_] : -1; }
    void next() { if (pos_ < len_) pos_++; column++; }
    bool fail(const char *msg) { error = msg; return false; }
    bool readString(int delim, bool verbatim);
    bool readNumber();
    bool blockComment();
    void lineComment();
    int readIdentifier();
    bool escape(std::string &out);
    const char *src_;
    size_t len_;
    size_t pos_ = 0;
};

const char *tokenName(int tok);

} // namespace sq
