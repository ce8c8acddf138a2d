// Compiler: recursive-descent parser that builds the syntax tree, resolving each name to a local slot,
// a captured outer, a constant or a run-time lookup.
#include "sq_fiber.h"
#include "sq_lexer.h"
#include "sq_nodes.h"

#include <cstdio>
#include <algorithm>
#include <initializer_list>
#include <unordered_set>

namespace sq {

namespace {

struct ActiveVar {
    VarDecl *decl;
    int startPos;
};

struct FuncState {
    FuncState *parent = nullptr;
    FuncProto *proto = nullptr;
    std::vector<ActiveVar> active;
    std::vector<int> breakables;  // 1 for loops, 0 for switch
    int tries = 0;
    // The reference's register use, kept only to refuse what it refuses: the temporaries the current
    // statement holds above the locals, and the most slots used so far (only growth is checked).
    int temps = 0;
    int stackSize = 0;
};

class Compiler {
public:
    Compiler(VM *vm, const char *src, size_t len, const char *name, Table *consts)
        : vm_(vm), ss_(vm->shared), lx_(src, len), unit_(std::make_shared<CompileUnit>()), consts_(consts)
    {
        unit_->text.assign(src, len);
        unit_->sourceName = str(ss_, name);
    }

    bool run(Value &out);
    std::string error;
    int errLine = 0, errCol = 0;

private:
    // Runtime errors report the line where the statement being compiled began, as the reference's
    // line table does; code placed after a loop body (a for step) takes the body's last statement line.
    int stmtLine_ = 1;
    const Expr *parenthesized_ = nullptr;  // the last expression read in parentheses: no ++/-- target
    bool keepSemicolon_ = false;  // a do body leaves its ';' unread, so `do x++; while` is refused
    Value lastConstName_;         // the constant (an enum) the last identifier resolved to
    const Expr *enumRef_ = nullptr;  // an enum named alone: only a member may follow
    bool memberKeySlot_ = false;     // the method being read takes its key's slot after its '('
    template <class T> T *node() { return adopt(new T); }
    // Registers a node made elsewhere (a specialised kind).
    template <class T> T *adopt(T *n)
    {
        n->line = stmtLine_;
        n->pos = ++pos_;
        unit_->nodes.emplace_back(n);
        return n;
    }
    template <class T> T *nodeAt(int line)
    {
        T *n = node<T>();
        n->line = line;
        return n;
    }
    Value name(const std::string &s) { return str(ss_, s); }

    bool fail(const std::string &msg) { return failAt(msg, lx_.line, lx_.column); }
    bool failIncDec() { return fail("can't '++' or '--' an expression"); }
    bool failAt(const std::string &msg, int line, int col)
    {
        if (!failed_) {
            failed_ = true;
            error = msg;
            errLine = line;
            errCol = col;
        }
        tok_ = TK_EOF;
        return false;
    }
    void lex()
    {
        if (failed_)
            return;
        prevTok_ = tok_;
        tok_ = lx_.lex();
        if (tok_ == -1)
            fail(lx_.error);
    }
    bool expect(int t)
    {
        if (tok_ != t) {
            if (failed_)
                return false;
            return fail(std::string("expected '") + tokenName(t) + "'");
        }
        lex();
        return true;
    }
    Value expectId()
    {
        if (tok_ != TK_IDENTIFIER) {
            expect(TK_IDENTIFIER);
            return name("");
        }
        Value v = name(lx_.str);
        lex();
        return v;
    }
    bool endOfStatement() const
    {
        return lx_.newlineBefore || tok_ == TK_EOF || tok_ == '}' || tok_ == ';';
    }
    void optionalSemicolon()
    {
        if (tok_ == ';') {
            lex();
            return;
        }
        if (!endOfStatement())
            fail("end of statement expected (; or lf)");
    }

    Expr *dummy()
    {
        return node<ELiteral>();
    }

    // scopes
    VarDecl *declare(const Value &n)
    {
        auto *d = new VarDecl;
        unit_->decls.emplace_back(d);
        d->name = n;
        d->slot = int(fs_->active.size());
        fs_->active.push_back({d, pos_ + 1});
        if (d->slot + 1 > fs_->proto->nslots)
            fs_->proto->nslots = d->slot + 1;
        fs_->stackSize = std::max(fs_->stackSize, slotTop());
        return d;
    }

    // Register accounting. A function may use slots 0..255; a temporary that would grow it past them is
    // refused where the reference refuses it (the lookahead token decides the reported column).
    int slotTop() const { return int(fs_->active.size()) + fs_->temps; }
    void pushTemp()
    {
        int slot = slotTop();
        fs_->temps++;
        if (slot < fs_->stackSize)
            return;
        fs_->stackSize = slot + 1;
        if (slot > kMaxSlot)
            fail("internal compiler error: too many locals");
    }
    // The value of `e` in a slot of its own: locals are copied, everything else already is a temporary.
    void ownSlot(const Expr *e)
    {
        if (isLocal(e))
            pushTemp();
    }
    static bool isLocal(const Expr *e) { return dynamic_cast<const ELocal *>(e) != nullptr; }
    // The temporaries left once an expression that began with `base` of them yields one value.
    void resultAt(int base, const Expr *e) { fs_->temps = base + (isLocal(e) ? 0 : 1); }
    static constexpr int kMaxSlot = 255;
    void closeScope(size_t mark)
    {
        while (fs_->active.size() > mark) {
            ActiveVar &a = fs_->active.back();
            if (!a.decl->hidden)
                fs_->proto->locals.push_back({a.decl->name, a.decl->slot, a.startPos, pos_ + 1});
            fs_->active.pop_back();
        }
    }
    int findLocal(FuncState *fs, const Value &n)
    {
        for (int i = int(fs->active.size()) - 1; i >= 0; i--)
            if (fs->active[i].decl->name.o() == n.o())
                return i;
        return -1;
    }
    int findOuter(FuncState *fs, const Value &n)
    {
        auto &caps = fs->proto->captures;
        for (size_t i = 0; i < caps.size(); i++)
            if (caps[i].name.o() == n.o())
                return int(i);
        if (!fs->parent)
            return -1;
        int l = findLocal(fs->parent, n);
        if (l >= 0) {
            VarDecl *d = fs->parent->active[l].decl;
            d->captured = true;
            caps.push_back({n, true, d->slot});
            return int(caps.size() - 1);
        }
        int o = findOuter(fs->parent, n);
        if (o < 0)
            return -1;
        caps.push_back({n, false, o});
        return int(caps.size() - 1);
    }

    // statements
    Stmt *statement();
    SBlock *statementsUntil(int closing);
    Stmt *block();
    Stmt *ifStatement();
    Stmt *whileStatement();
    Stmt *doWhileStatement();
    Stmt *forStatement();
    Stmt *foreachStatement();
    Stmt *loopBody();
    Stmt *switchStatement();
    Stmt *localStatement();
    Stmt *returnStatement(bool isYield);
    Stmt *tryStatement();
    Stmt *functionStatement();
    Stmt *classStatement();
    Stmt *enumStatement();
    Stmt *constStatement();
    Stmt *exprStatement(Expr *e);
    bool scalar(Value &out);

    // expressions
    Expr *commaExpr();
    Expr *expression();
    Expr *logicalOr();
    Expr *logicalAnd();
    template <typename Join>
    Expr *shortCircuit(int token, Expr *(Compiler::*operand)());
    Expr *bitOr();
    Expr *bitXor();
    Expr *bitAnd();
    struct OperatorToken {
        int token;
        int op;
    };
    Expr *leftAssociative(std::initializer_list<OperatorToken> operators, Expr *(Compiler::*operand)());
    Expr *equality();
    Expr *comparison();
    Expr *shift();
    Expr *additive();
    Expr *multiplicative();
    Expr *unary();
    Value memberName();
    Expr *postfix(Expr *e);
    Expr *factor();
    Expr *binary(int op, Expr *a, Expr *b)
    {
        return adopt(makeBinary(op, a, b));
    }
    Expr *identifier(const Value &n);
    bool toTarget(Expr *e, Target &t);
    Expr *tableLiteral();
    Expr *arrayLiteral();
    Expr *classBody(Expr *base, Expr *attrs);
    Expr *attributes();
    FuncProto *function(const Value &fname, bool lambda);
    Expr *funcExpr(const Value &fname, bool lambda)
    {
        FuncProto *p = function(fname, lambda);
        auto *n = node<EFunc>();
        n->proto = p;
        return n;
    }
    Expr *literal(const Value &v)
    {
        auto *n = node<ELiteral>();
        n->v = v;
        return n;
    }

    void declareConst(const Value &n, const Value &v)
    {
        if (!consts_)
            return;
        consts_->set(n, v);
        declaredConsts_.insert(n.as<String>());
    }

    VM *vm_;
    SharedState *ss_;
    Lexer lx_;
    std::shared_ptr<CompileUnit> unit_;
    Table *consts_;          // null when the constant table is not a table
    std::unordered_set<const String *> declaredConsts_;  // names declared or imported so far (interned)
    FuncState *fs_ = nullptr;
    int tok_ = 0;
    int prevTok_ = 0;
    int pos_ = 0;
    bool failed_ = false;
};

bool Compiler::run(Value &out)
{
    FuncState fs;
    auto *p = new FuncProto;
    p->index = 0;
    unit_->protos.emplace_back(p);
    p->name = name("main");
    p->source = unit_->sourceName;
    p->varargs = true;
    fs.proto = p;
    fs_ = &fs;
    p->thisDecl = declare(name("this"));
    p->vargvDecl = declare(name("vargv"));
    lex();
    p->line = lx_.tokenLine;  // the debug hook sees a script begin at its first token and end at its end
    auto *body = node<SBlock>();
    while (tok_ != TK_EOF && !failed_) {
        Stmt *s = statement();
        if (failed_)
            break;
        body->body.push_back(s);
    }
    if (failed_)
        return false;
    p->endLine = lx_.tokenLine;
    closeScope(0);
    p->body = body;
    out = closureFromProto(vm_, p, unit_);
    return true;
}

SBlock *Compiler::statementsUntil(int closing)
{
    auto *b = node<SBlock>();
    while (tok_ != closing && !failed_) {
        if (tok_ == TK_EOF) {
            fail("expression expected");
            break;
        }
        b->body.push_back(statement());
    }
    return b;
}

Stmt *Compiler::block()
{
    lex();
    size_t mark = fs_->active.size();
    SBlock *b = statementsUntil('}');
    expect('}');
    closeScope(mark);
    return b;
}

Stmt *Compiler::statement()
{
    if (!fiberStackOk()) {
        fail("statements too deeply nested");
        return node<SBlock>();
    }
    int line = lx_.tokenLine;
    stmtLine_ = line;
    fs_->temps = 0;
    Stmt *s = nullptr;
    switch (tok_) {
    case ';':
        lex();
        return node<SBlock>();
    case TK_IF: s = ifStatement(); break;
    case TK_WHILE: s = whileStatement(); break;
    case TK_DO: s = doWhileStatement(); break;
    case TK_FOR: s = forStatement(); break;
    case TK_FOREACH: s = foreachStatement(); break;
    case TK_SWITCH: s = switchStatement(); break;
    case TK_LOCAL: s = localStatement(); break;
    case TK_RETURN: s = returnStatement(false); break;
    case TK_YIELD: s = returnStatement(true); break;
    case TK_BREAK:
    case TK_CONTINUE: {
        bool isBreak = tok_ == TK_BREAK;
        bool ok = false;
        for (int b : fs_->breakables)
            ok = ok || b || isBreak;
        if (!ok) {
            fail(isBreak ? "'break' has to be in a loop block" : "'continue' has to be in a loop block");
            return nullptr;
        }
        lex();
        if (isBreak)
            s = nodeAt<SBreak>(line);
        else
            s = nodeAt<SContinue>(line);
        break;
    }
    case TK_FUNCTION: s = functionStatement(); break;
    case TK_CLASS: s = classStatement(); break;
    case TK_ENUM: s = enumStatement(); break;
    case '{': s = block(); return s;
    case TK_TRY: s = tryStatement(); break;
    case TK_THROW: {
        lex();
        auto *t = nodeAt<SThrow>(line);
        t->e = commaExpr();
        s = t;
        break;
    }
    case TK_CONST: s = constStatement(); break;
    default:
        s = exprStatement(commaExpr());
        break;
    }
    if (failed_)
        return s;
    if (keepSemicolon_) {
        keepSemicolon_ = false;
        return s;
    }
    if (prevTok_ != '}' && prevTok_ != ';')
        optionalSemicolon();
    return s;
}

Stmt *Compiler::exprStatement(Expr *e)
{
    auto *s = node<SExpr>();
    s->e = e;
    return s;
}

Stmt *Compiler::ifStatement()
{
    lex();
    expect('(');
    auto *s = node<SIf>();
    s->cond = commaExpr();
    expect(')');
    size_t mark = fs_->active.size();
    s->then = statement();
    closeScope(mark);
    s->otherwise = nullptr;
    if (tok_ == TK_ELSE) {
        lex();
        mark = fs_->active.size();
        s->otherwise = statement();
        closeScope(mark);
    }
    return s;
}

// A loop's body: a scope of its own, where break and continue may stand.
Stmt *Compiler::loopBody()
{
    fs_->breakables.push_back(1);
    size_t mark = fs_->active.size();
    Stmt *body = statement();
    closeScope(mark);
    fs_->breakables.pop_back();
    return body;
}

Stmt *Compiler::whileStatement()
{
    lex();
    expect('(');
    auto *s = node<SWhile>();
    s->cond = commaExpr();
    expect(')');
    s->body = loopBody();
    return s;
}

Stmt *Compiler::doWhileStatement()
{
    lex();
    auto *s = node<SDoWhile>();
    keepSemicolon_ = tok_ != '{';
    s->body = loopBody();
    keepSemicolon_ = false;
    expect(TK_WHILE);
    expect('(');
    fs_->temps = 0;
    s->cond = commaExpr();
    expect(')');
    return s;
}

Stmt *Compiler::forStatement()
{
    lex();
    size_t mark = fs_->active.size();
    expect('(');
    auto *s = node<SFor>();
    s->init = nullptr;
    if (tok_ == TK_LOCAL)
        s->init = localStatement();
    else if (tok_ != ';')
        s->init = exprStatement(commaExpr());
    fs_->temps = 0;
    expect(';');
    s->cond = tok_ != ';' ? commaExpr() : nullptr;
    fs_->temps = 0;
    expect(';');
    size_t stepFrom = unit_->nodes.size();
    s->step = tok_ != ')' ? commaExpr() : nullptr;
    fs_->temps = 0;
    size_t stepTo = unit_->nodes.size();
    expect(')');
    s->body = loopBody();
    for (size_t i = stepFrom; i < stepTo; i++)
        unit_->nodes[i]->line = stmtLine_;
    closeScope(mark);
    return s;
}

Stmt *Compiler::foreachStatement()
{
    lex();
    expect('(');
    Value valName = expectId();
    Value keyName;
    if (tok_ == ',') {
        keyName = valName;
        lex();
        valName = expectId();
    }
    expect(TK_IN);
    auto *s = node<SForeach>();
    s->container = commaExpr();
    expect(')');
    size_t mark = fs_->active.size();
    s->key = declare(keyName.isNull() ? name("@INDEX@") : keyName);
    s->val = declare(valName);
    // the reference's reports list the iterator slot only when the container is a plain local
    VarDecl *iter = declare(name("@ITERATOR@"));
    iter->hidden = !dynamic_cast<ELocal *>(s->container);
    s->iterSlot = iter->slot;
    fs_->stackSize = std::max(fs_->stackSize, slotTop() + 1);
    fs_->temps = 0;
    s->pos = ++pos_;  // stepping the iterator sees the loop variables; evaluating the container does not
    s->body = loopBody();
    closeScope(mark);
    return s;
}

Stmt *Compiler::switchStatement()
{
    lex();
    expect('(');
    auto *s = node<SSwitch>();
    s->value = commaExpr();
    expect(')');
    expect('{');
    fs_->breakables.push_back(0);
    while (tok_ == TK_CASE && !failed_) {
        lex();
        s->cases.push_back(expression());
        expect(':');
        size_t mark = fs_->active.size();
        auto *b = node<SBlock>();
        while (tok_ != TK_CASE && tok_ != TK_DEFAULT && tok_ != '}' && tok_ != TK_EOF && !failed_)
            b->body.push_back(statement());
        closeScope(mark);
        s->bodies.push_back(b);
    }
    if (tok_ == TK_DEFAULT) {
        lex();
        expect(':');
        size_t mark = fs_->active.size();
        auto *b = node<SBlock>();
        while (tok_ != '}' && tok_ != TK_EOF && !failed_ && tok_ != TK_CASE && tok_ != TK_DEFAULT)
            b->body.push_back(statement());
        closeScope(mark);
        s->def = b;
    }
    fs_->breakables.pop_back();
    expect('}');
    return s;
}

Stmt *Compiler::localStatement()
{
    lex();
    if (tok_ == TK_FUNCTION) {
        lex();
        Value fname = expectId();
        Expr *f = funcExpr(fname, false);
        pushTemp();
        fs_->temps--;
        auto *s = node<SLocal>();
        s->init = f;
        s->decl = declare(fname);
        return s;
    }
    auto *b = node<SBlock>();
    for (;;) {
        Value vname = expectId();
        if (failed_)
            return b;
        auto *s = node<SLocal>();
        s->init = nullptr;
        int base = fs_->temps;
        if (tok_ == '=') {
            lex();
            s->init = expression();
            ownSlot(s->init);
        } else {
            pushTemp();
        }
        fs_->temps = base;
        s->decl = declare(vname);
        b->body.push_back(s);
        if (tok_ != ',')
            break;
        lex();
    }
    if (b->body.size() == 1)
        return b->body[0];
    return b;
}

Stmt *Compiler::returnStatement(bool isYield)
{
    int line = lx_.tokenLine;
    lex();
    Expr *e = nullptr;
    if (!endOfStatement())
        e = commaExpr();
    if (isYield) {
        fs_->proto->generator = true;
        auto *y = nodeAt<SYield>(line);
        y->e = e;
        return y;
    }
    auto *r = nodeAt<SReturn>(line);
    r->e = e;
    // a script's (or dofile'd file's) top level keeps its frame: its `return f()` is an ordinary call
    r->tail = e && dynamic_cast<ECall *>(e) && fs_->tries == 0 && fs_->parent;
    if (e)
        r->line = e->line;
    return r;
}

Stmt *Compiler::tryStatement()
{
    lex();
    auto *s = node<STry>();
    fs_->tries++;
    size_t mark = fs_->active.size();
    s->body = statement();
    closeScope(mark);
    fs_->tries--;
    expect(TK_CATCH);
    expect('(');
    Value vname = expectId();
    expect(')');
    mark = fs_->active.size();
    s->var = declare(vname);
    s->handler = statement();
    closeScope(mark);
    return s;
}

Stmt *Compiler::functionStatement()
{
    lex();
    Value first = expectId();
    pushTemp();
    Target t;
    t.kind = Target::GLOBAL;
    t.name = first;
    Expr *obj = nullptr;
    Value last = first;
    bool nested = false;
    while (tok_ == TK_DOUBLE_COLON && !failed_) {
        lex();
        Value next = expectId();
        fs_->temps = 1;
        pushTemp();
        if (!nested) {
            auto *g = node<EGlobal>();
            g->name = first;
            obj = g;
        } else {
            auto *g = node<EGet>();
            g->obj = obj;
            g->key = literal(last);
            obj = g;
        }
        nested = true;
        last = next;
    }
    auto *a = node<EAssign>();
    if (nested) {
        t.kind = Target::MEMBER;
        t.obj = obj;
        t.key = literal(last);
    }
    a->t = t;
    a->op = A_NEWSLOT;
    a->rhs = funcExpr(last, false);
    pushTemp();
    return exprStatement(a);
}

Stmt *Compiler::classStatement()
{
    lex();
    Target t;
    bool fromRoot = tok_ == TK_DOUBLE_COLON;
    if (fromRoot) {
        lex();
    } else if (tok_ != TK_IDENTIFIER) {
        // the name is read as an expression first, and only then refused
        unary();
        if (!failed_)
            fail("invalid class name");
        return nullptr;
    }
    Value first = expectId();
    bool localObject = tok_ == '.' && findLocal(fs_, first) >= 0;
    if (!localObject)
        pushTemp();
    t.kind = Target::GLOBAL;
    t.name = first;
    Expr *obj = nullptr;
    Value last = first;
    bool nested = false;
    if (fromRoot) {
        t.kind = Target::MEMBER;
        t.obj = node<ERootTable>();
        t.key = literal(first);
    } else if (tok_ != '.' && findLocal(fs_, first) >= 0) {
        fail("cannot create a class in a local with the syntax(class <local>)");
        return nullptr;
    }
    while (tok_ == '.' && !failed_) {
        lex();
        Value next = expectId();
        fs_->temps = nested || !localObject ? 1 : 0;
        pushTemp();
        if (!nested) {
            obj = identifier(first);
        } else {
            auto *g = node<EGet>();
            g->obj = obj;
            g->key = literal(last);
            obj = g;
        }
        nested = true;
        last = next;
    }
    if (nested) {
        t.kind = Target::MEMBER;
        t.obj = obj;
        t.key = literal(last);
    }
    Expr *base = nullptr;
    if (tok_ == TK_EXTENDS) {
        lex();
        base = expression();
    }
    Expr *attrs = tok_ == TK_ATTR_OPEN ? attributes() : nullptr;
    auto *a = node<EAssign>();
    a->t = t;
    a->op = A_NEWSLOT;
    a->rhs = classBody(base, attrs);
    return exprStatement(a);
}

bool Compiler::scalar(Value &out)
{
    bool neg = false;
    if (tok_ == '-') {
        neg = true;
        lex();
    }
    switch (tok_) {
    case TK_INTEGER: out = Value::integer(neg ? int(0u - unsigned(lx_.ival)) : lx_.ival); break;
    case TK_FLOAT: out = Value::number(neg ? -lx_.fval : lx_.fval); break;
    case TK_STRING_LITERAL:
        if (neg)
            return fail("scalar expected : integer,float or string");
        out = name(lx_.str);
        break;
    case TK_TRUE:
    case TK_FALSE:
        if (neg)
            return fail("scalar expected : integer,float or string");
        out = Value::boolean(tok_ == TK_TRUE);
        break;
    default: return fail("scalar expected : integer,float or string");
    }
    lex();
    return true;
}

Stmt *Compiler::enumStatement()
{
    lex();
    Value ename = expectId();
    expect('{');
    Table *t = newTable(vm_);
    Value tv(t);
    int next = 0;
    while (tok_ != '}' && !failed_) {
        Value key = expectId();
        Value val;
        if (tok_ == '=') {
            lex();
            if (!scalar(val))
                break;
        } else {
            val = Value::integer(next++);
        }
        t->set(key, val);
        if (tok_ == ',')
            lex();
    }
    expect('}');
    if (!failed_)
        declareConst(ename, tv);
    return node<SBlock>();
}

Stmt *Compiler::constStatement()
{
    lex();
    Value cname = expectId();
    expect('=');
    Value val;
    if (!scalar(val))
        return node<SBlock>();
    declareConst(cname, val);
    return node<SBlock>();
}

// expressions

Expr *Compiler::commaExpr()
{
    Expr *e = expression();
    if (tok_ != ',')
        return e;
    auto *c = node<EComma>();
    c->items.push_back(e);
    while (tok_ == ',' && !failed_) {
        lex();
        c->items.push_back(expression());
    }
    return c;
}

bool Compiler::toTarget(Expr *e, Target &t)
{
    if (auto *l = dynamic_cast<ELocal *>(e)) {
        t.kind = Target::LOCAL;
        t.idx = l->slot;
        return true;
    }
    if (auto *o = dynamic_cast<EOuter *>(e)) {
        t.kind = Target::OUTER;
        t.idx = o->idx;
        return true;
    }
    if (auto *g = dynamic_cast<EGet *>(e)) {
        if (dynamic_cast<EBase *>(g->obj))
            return false;  // base's members are read-only through `base`
        t.kind = Target::MEMBER;
        t.obj = g->obj;
        t.key = g->key;
        return true;
    }
    if (auto *g = dynamic_cast<EGlobal *>(e)) {
        t.kind = Target::GLOBAL;
        t.name = g->name;
        return true;
    }
    if (auto *r = dynamic_cast<ERoot *>(e)) {
        t.kind = Target::ROOT;
        t.name = r->name;
        return true;
    }
    return false;
}

Expr *Compiler::expression()
{
    if (!fiberStackOk()) {
        fail("expression too deeply nested");
        return dummy();
    }
    int base = fs_->temps;
    Expr *e = logicalOr();
    if (failed_)
        return e;
    int op = -1;
    switch (tok_) {
    case '=': op = A_SET; break;
    case TK_NEWSLOT: op = A_NEWSLOT; break;
    case TK_PLUSEQ: op = A_ADD; break;
    case TK_MINUSEQ: op = A_SUB; break;
    case TK_MULEQ: op = A_MUL; break;
    case TK_DIVEQ: op = A_DIV; break;
    case TK_MODEQ: op = A_MOD; break;
    case '?': {
        fs_->temps = base;
        lex();
        pushTemp();
        auto *t = node<ETernary>();
        t->cond = e;
        t->a = expression();
        fs_->temps = base + 1;
        expect(':');
        t->b = expression();
        fs_->temps = base + 1;
        return t;
    }
    default: return e;
    }
    Target t;
    if (!toTarget(e, t)) {
        fail(dynamic_cast<EBase *>(e) ? "'base' cannot be modified" : "can't assign expression");
        return e;
    }
    lex();
    auto *a = node<EAssign>();
    a->t = t;
    a->op = op;
    a->rhs = expression();
    fs_->temps = base + 1;
    // refused once the value is read, so the column is past it
    if (op == A_NEWSLOT && (t.kind == Target::LOCAL || t.kind == Target::OUTER) && !failed_)
        fail("can't 'create' a local slot");
    return a;
}

// `||` and `&&`: left-associative, each join its own node so the right side is evaluated lazily.
template <typename Join>
Expr *Compiler::shortCircuit(int token, Expr *(Compiler::*operand)())
{
    // the reference nests a chain to the right: each operand keeps its slot until the chain ends
    int base = fs_->temps;
    Expr *e = (this->*operand)();
    Expr *last = e;
    while (tok_ == token && !failed_) {
        ownSlot(last);
        lex();
        auto *n = node<Join>();
        n->a = e;
        n->b = last = (this->*operand)();
        e = n;
    }
    if (e != last)
        fs_->temps = base + 1;
    return e;
}

Expr *Compiler::logicalOr()
{
    return shortCircuit<EOr>(TK_OR, &Compiler::logicalAnd);
}

Expr *Compiler::logicalAnd()
{
    return shortCircuit<EAnd>(TK_AND, &Compiler::bitOr);
}

// One left-associative precedence level: operands joined by any of its operators.
Expr *Compiler::leftAssociative(std::initializer_list<OperatorToken> operators, Expr *(Compiler::*operand)())
{
    int base = fs_->temps;
    Expr *e = (this->*operand)();
    while (!failed_) {
        const OperatorToken *found = nullptr;
        for (const OperatorToken &candidate : operators) {
            if (candidate.token == tok_) {
                found = &candidate;
                break;
            }
        }
        if (!found)
            break;
        lex();
        Expr *b = (this->*operand)();
        fs_->temps = base;
        pushTemp();
        e = binary(found->op, e, b);
    }
    return e;
}

Expr *Compiler::bitOr()
{
    return leftAssociative({{'|', OP_BOR}}, &Compiler::bitXor);
}

Expr *Compiler::bitXor()
{
    return leftAssociative({{'^', OP_BXOR}}, &Compiler::bitAnd);
}

Expr *Compiler::bitAnd()
{
    return leftAssociative({{'&', OP_BAND}}, &Compiler::equality);
}

Expr *Compiler::equality()
{
    return leftAssociative({{TK_EQ, OP_EQ}, {TK_NE, OP_NE}, {TK_3WAYSCMP, OP_CMP3}}, &Compiler::comparison);
}

Expr *Compiler::comparison()
{
    return leftAssociative({{'<', OP_LT},
                            {'>', OP_GT},
                            {TK_LE, OP_LE},
                            {TK_GE, OP_GE},
                            {TK_IN, OP_IN},
                            {TK_INSTANCEOF, OP_INSTANCEOF}},
                           &Compiler::shift);
}

Expr *Compiler::shift()
{
    return leftAssociative({{TK_SHIFTL, OP_SHL}, {TK_SHIFTR, OP_SHR}, {TK_USHIFTR, OP_USHR}}, &Compiler::additive);
}

Expr *Compiler::additive()
{
    return leftAssociative({{'+', OP_ADD}, {'-', OP_SUB}}, &Compiler::multiplicative);
}

Expr *Compiler::multiplicative()
{
    return leftAssociative({{'*', OP_MUL}, {'/', OP_DIV}, {'%', OP_MOD}}, &Compiler::unary);
}

Expr *Compiler::unary()
{
    if (!fiberStackOk()) {
        fail("expression too deeply nested");
        return dummy();
    }
    int op;
    int base = fs_->temps;
    switch (tok_) {
    case '-': op = U_NEG; break;
    case '!': op = U_NOT; break;
    case '~': op = U_BITNOT; break;
    case TK_TYPEOF: op = U_TYPEOF; break;
    case TK_CLONE: op = U_CLONE; break;
    case TK_RESUME: op = U_RESUME; break;
    case TK_DELETE: {
        lex();
        Expr *e = unary();
        fs_->temps = base;
        pushTemp();
        auto *d = node<EDelete>();
        if (auto *g = dynamic_cast<EGet *>(e)) {
            d->obj = g->obj;
            d->key = g->key;
        } else if (auto *gl = dynamic_cast<EGlobal *>(e)) {
            auto *self = node<ELocal>();
            self->slot = 0;
            d->obj = self;
            d->key = literal(gl->name);
        } else if (auto *r = dynamic_cast<ERoot *>(e)) {
            d->obj = node<ERootTable>();
            d->key = literal(r->name);
        } else if (dynamic_cast<ELocal *>(e) || dynamic_cast<EOuter *>(e)) {
            fail("cannot delete an (outer) local");
        } else {
            fail("can't delete an expression");
        }
        return d;
    }
    case TK_PLUSPLUS:
    case TK_MINUSMINUS: {
        int delta = tok_ == TK_PLUSPLUS ? 1 : -1;
        lex();
        Expr *e = unary();
        fs_->temps = base;
        pushTemp();
        Target t;
        if (e == parenthesized_ || !toTarget(e, t)) {
            failIncDec();
            return e;
        }
        auto *n = node<EIncDec>();
        n->t = t;
        n->delta = delta;
        n->prefix = true;
        return n;
    }
    default: return postfix(factor());
    }
    lex();
    Expr *a = unary();
    fs_->temps = base;
    pushTemp();
    if (op == U_NEG) {
        // fold negative literals so that -2147483648 stays an integer constant
        if (auto *l = dynamic_cast<ELiteral *>(a)) {
            if (l->v.type() == OT_INTEGER) {
                l->v = Value::integer(int(0u - unsigned(l->v.i())));
                return l;
            }
            if (l->v.type() == OT_FLOAT) {
                l->v = Value::number(-l->v.f());
                return l;
            }
        }
    }
    auto *n = node<EUnary>();
    n->op = op;
    n->a = a;
    return n;
}

Expr *Compiler::postfix(Expr *e)
{
    if (e == enumRef_ && tok_ != '.') {
        fail("expected '.'");
        return e;
    }
    // the temporaries below this expression's own
    int base = fs_->temps - (isLocal(e) || e == enumRef_ ? 0 : 1);
    for (;;) {
        if (failed_)
            return e;
        switch (tok_) {
        case '.': {
            lex();
            Value key;
            if (tok_ == TK_CONSTRUCTOR) {
                key = name("constructor");
                lex();
            } else {
                key = expectId();
            }
            // a member is read through its key in a slot; a method call keeps the object beside it
            bool objectInSlot = !isLocal(e);
            pushTemp();
            if (tok_ == '(' && !objectInSlot)
                pushTemp();
            // a store keeps object and key where they are; a read leaves its value in the first of them
            bool store = tok_ == '=' || tok_ == TK_NEWSLOT || tok_ == TK_PLUSEQ || tok_ == TK_MINUSEQ ||
                         tok_ == TK_MULEQ || tok_ == TK_DIVEQ || tok_ == TK_MODEQ;
            if (!store)
                fs_->temps = base + (tok_ == '(' ? 2 : 1);
            // members of an enum are constants: resolved here, and unknown ones refused
            auto *lit = dynamic_cast<ELiteral *>(e);
            if (lit && lit->v.type() == OT_TABLE && !failed_) {
                Value v;
                if (!lit->v.as<Table>()->get(key, v)) {
                    std::string en = lastConstName_.type() == OT_STRING ? lastConstName_.as<String>()->c_str() : "";
                    fail("invalid constant [" + en + "." + key.as<String>()->c_str() + "]");
                    return e;
                }
                e = literal(v);
                break;
            }
            auto *g = node<EGet>();
            g->obj = e;
            g->key = literal(key);
            e = g;
            break;
        }
        case '[': {
            if (lx_.newlineBefore) {
                fail("cannot brake deref/or comma needed after [exp]=exp slot declaration");
                return e;
            }
            lex();
            auto *g = node<EGet>();
            g->obj = e;
            g->key = commaExpr();
            expect(']');
            if (!(tok_ == '=' || tok_ == TK_NEWSLOT || tok_ == TK_PLUSEQ || tok_ == TK_MINUSEQ ||
                  tok_ == TK_MULEQ || tok_ == TK_DIVEQ || tok_ == TK_MODEQ)) {
                fs_->temps = base;
                pushTemp();
            }
            e = g;
            break;
        }
        case '(': {
            // a member call has its function and object in place; anything else needs a slot for `this`
            if (!dynamic_cast<EGet *>(e) || fs_->temps < base + 2)
                pushTemp();
            lex();
            auto *c = node<ECall>();
            c->fn = e;
            if (auto *g = dynamic_cast<EGet *>(e))
                c->kind = dynamic_cast<EBase *>(g->obj) ? ECall::BASE_MEMBER : ECall::MEMBER;
            else if (dynamic_cast<EGlobal *>(e))
                c->kind = ECall::GLOBAL;
            else if (dynamic_cast<ERoot *>(e))
                c->kind = ECall::ROOT;
            while (tok_ != ')' && !failed_) {
                c->args.push_back(expression());
                ownSlot(c->args.back());
                if (tok_ == ',') {
                    lex();
                    if (tok_ == ')') {
                        fail("expression expected, found ')'");
                        break;
                    }
                }
            }
            expect(')');
            fs_->temps = base;
            pushTemp();
            c->line = stmtLine_;
            c->pos = ++pos_;
            e = c;
            break;
        }
        case TK_PLUSPLUS:
        case TK_MINUSMINUS: {
            if (endOfStatement())
                return e;
            int delta = tok_ == TK_PLUSPLUS ? 1 : -1;
            Target t;
            if (e == parenthesized_ || !toTarget(e, t)) {
                lex();
                failIncDec();
                return e;
            }
            lex();
            fs_->temps = base;
            pushTemp();
            auto *n = node<EIncDec>();
            n->t = t;
            n->delta = delta;
            n->prefix = false;
            return n;
        }
        default: return e;
        }
    }
}

Expr *Compiler::identifier(const Value &n)
{
    int l = findLocal(fs_, n);
    if (l >= 0) {
        auto *e = node<ELocal>();
        e->slot = fs_->active[l].decl->slot;
        return e;
    }
    int o = findOuter(fs_, n);
    if (o >= 0) {
        auto *e = node<EOuter>();
        e->idx = o;
        return e;
    }
    Value c;
    if (consts_ && consts_->get(n, c)) {
        lastConstName_ = n;
        if (declaredConsts_.insert(n.as<String>()).second)
            unit_->importedConsts.emplace_back(n, c);
        Expr *e = literal(c);
        if (c.type() == OT_TABLE)
            enumRef_ = e;
        return e;
    }
    auto *g = node<EGlobal>();
    g->name = n;
    return g;
}

Expr *Compiler::factor()
{
    // constants take their slot before the next token is read, everything else after its last one
    switch (tok_) {
    case TK_STRING_LITERAL: case TK_INTEGER: case TK_FLOAT: case TK_TRUE: case TK_FALSE: case TK_NULL:
    case TK_LINE: case TK_FILE: case TK_DOUBLE_COLON: case '[': case '{':
        pushTemp();
        break;
    default: break;
    }
    switch (tok_) {
    case TK_STRING_LITERAL: {
        Value v = name(lx_.str);
        lex();
        return literal(v);
    }
    case TK_INTEGER: {
        int v = lx_.ival;
        lex();
        return literal(Value::integer(v));
    }
    case TK_FLOAT: {
        float v = lx_.fval;
        lex();
        return literal(Value::number(v));
    }
    case TK_TRUE:
    case TK_FALSE: {
        bool b = tok_ == TK_TRUE;
        lex();
        return literal(Value::boolean(b));
    }
    case TK_NULL:
        lex();
        return literal(Value());
    case TK_LINE: {
        int line = lx_.tokenLine;
        lex();
        return literal(Value::integer(line));
    }
    case TK_FILE:
        lex();
        return literal(unit_->sourceName);
    case TK_IDENTIFIER: {
        Value n = name(lx_.str);
        lex();
        Expr *e = identifier(n);
        if (!isLocal(e) && e != enumRef_)
            pushTemp();
        return e;
    }
    case TK_DOUBLE_COLON: {
        lex();
        auto *r = node<ERoot>();
        r->name = expectId();
        pushTemp();
        fs_->temps--;
        return r;
    }
    case TK_THIS: {
        lex();
        auto *e = node<ELocal>();
        e->slot = 0;
        return e;
    }
    case TK_BASE: {
        lex();
        pushTemp();
        return node<EBase>();
    }
    case '(': {
        lex();
        Expr *e = commaExpr();
        expect(')');
        parenthesized_ = e;
        return e;
    }
    case '[': return arrayLiteral();
    case '{': return tableLiteral();
    case TK_FUNCTION:
    case '@': {
        bool lambda = tok_ == '@';
        lex();
        Expr *fn = funcExpr(Value(), lambda);
        pushTemp();
        return fn;
    }
    case TK_CLASS: {
        lex();
        Expr *base = nullptr;
        if (tok_ == TK_EXTENDS) {
            lex();
            base = expression();
        }
        Expr *attrs = tok_ == TK_ATTR_OPEN ? attributes() : nullptr;
        return classBody(base, attrs);
    }
    default:
        fail("expression expected");
        return dummy();
    }
}

Expr *Compiler::arrayLiteral()
{
    lex();
    auto *a = node<EArray>();
    int base = fs_->temps;
    while (tok_ != ']' && !failed_) {
        a->items.push_back(expression());
        fs_->temps = base;
        if (tok_ == ',')
            lex();
    }
    expect(']');
    return a;
}

// A method's name after `function`, where `constructor` is a name like any other.
Value Compiler::memberName()
{
    if (tok_ != TK_CONSTRUCTOR)
        return expectId();
    lex();
    return name("constructor");
}

Expr *Compiler::tableLiteral()
{
    lex();
    auto *t = node<ETable>();
    int base = fs_->temps;
    while (tok_ != '}' && !failed_) {
        Expr *key;
        Expr *val;
        if (tok_ == TK_FUNCTION) {
            lex();
            Value fname = memberName();
            key = literal(fname);
            memberKeySlot_ = true;
            val = funcExpr(fname, false);
            pushTemp();
        } else if (tok_ == TK_CONSTRUCTOR) {
            // `constructor` always begins a method, in a table as in a class
            lex();
            Value fname = name("constructor");
            key = literal(fname);
            memberKeySlot_ = true;
            val = funcExpr(fname, false);
            pushTemp();
        } else if (tok_ == '[') {
            lex();
            key = commaExpr();
            expect(']');
            expect('=');
            val = expression();
        } else if (tok_ == TK_STRING_LITERAL) {
            key = literal(name(lx_.str));
            lex();
            expect(':');
            val = expression();
        } else {
            Value kname = expectId();
            pushTemp();
            key = literal(kname);
            expect('=');
            val = expression();
        }
        fs_->temps = base;
        t->keys.push_back(key);
        t->vals.push_back(val);
        if (tok_ == ',')
            lex();
    }
    expect('}');
    return t;
}

Expr *Compiler::attributes()
{
    lex();
    auto *t = node<ETable>();
    while (tok_ != TK_ATTR_CLOSE && !failed_) {
        if (tok_ == TK_CONSTRUCTOR) {
            lex();
            expect('(');  // read as the start of a method, which attributes cannot hold
            break;
        }
        Value kname = expectId();
        t->keys.push_back(literal(kname));
        if (tok_ == '=') {
            lex();
            t->vals.push_back(expression());
        } else {
            t->vals.push_back(literal(Value()));
        }
        if (tok_ == ',')
            lex();
    }
    expect(TK_ATTR_CLOSE);
    return t;
}

Expr *Compiler::classBody(Expr *base, Expr *attrs)
{
    auto *c = node<EClass>();
    c->base = base;
    c->attrs = attrs;
    expect('{');
    if (!base)
        pushTemp();  // a base class's slot becomes the class's
    int top = fs_->temps;
    while (tok_ != '}' && !failed_) {
        fs_->temps = top;
        EClass::Member m{nullptr, nullptr, nullptr, false};
        if (tok_ == TK_ATTR_OPEN)
            m.attrs = attributes();
        if (tok_ == TK_STATIC) {
            m.isStatic = true;
            lex();
        }
        if (tok_ == TK_FUNCTION) {
            lex();
            Value fname = memberName();
            m.key = literal(fname);
            memberKeySlot_ = true;
            m.val = funcExpr(fname, false);
            pushTemp();
        } else if (tok_ == TK_CONSTRUCTOR) {
            lex();
            Value fname = name("constructor");
            m.key = literal(fname);
            memberKeySlot_ = true;
            m.val = funcExpr(fname, false);
            pushTemp();
        } else if (tok_ == '[') {
            lex();
            m.key = commaExpr();
            expect(']');
            expect('=');
            m.val = expression();
        } else {
            Value kname = expectId();
            pushTemp();
            m.key = literal(kname);
            expect('=');
            m.val = expression();
        }
        c->members.push_back(m);
        if (tok_ == ';')
            lex();
    }
    fs_->temps = top;
    expect('}');
    return c;
}

FuncProto *Compiler::function(const Value &fname, bool lambda)
{
    auto *p = new FuncProto;
    p->index = int(unit_->protos.size());
    unit_->protos.emplace_back(p);
    p->name = fname;
    p->source = unit_->sourceName;
    p->line = lx_.tokenLine;
    FuncState fs;
    fs.parent = fs_;
    fs.proto = p;
    FuncState *saved = fs_;
    fs_ = &fs;
    int savedLine = stmtLine_;
    p->thisDecl = declare(name("this"));
    expect('(');
    if (memberKeySlot_) {
        memberKeySlot_ = false;
        fs_ = saved;
        pushTemp();
        fs_ = &fs;
    }
    bool defaults = false;
    while (tok_ != ')' && !failed_) {
        if (tok_ == TK_VARPARAMS) {
            if (defaults) {
                fail("function with default parameters cannot have variable number of parameters");
                break;
            }
            lex();
            p->varargs = true;
            if (tok_ != ')')
                expect(')');
            break;
        }
        Value pname = expectId();
        if (failed_)
            break;
        p->params.push_back(declare(pname));
        if (tok_ == '=') {
            lex();
            // defaults are evaluated where the function is created
            fs_ = saved;
            p->defaultExprs.push_back(expression());
            fs_ = &fs;
            defaults = true;
        } else if (defaults) {
            expect('=');
            break;
        }
        if (tok_ == ',') {
            lex();
        } else if (tok_ != ')') {
            fail("expected ')' or ','");
            break;
        }
    }
    expect(')');
    if (p->varargs)
        p->vargvDecl = declare(name("vargv"));
    if (lambda) {
        // a lambda's body has no statements: all of it reports the line where it ends
        size_t from = unit_->nodes.size();
        auto *r = node<SReturn>();
        r->e = expression();
        r->tail = dynamic_cast<ECall *>(r->e) != nullptr;
        p->body = r;
        for (size_t i = from; i < unit_->nodes.size(); i++)
            unit_->nodes[i]->line = lx_.prevTokenLine;
    } else {
        fs.breakables.clear();
        if (tok_ != '{') {
            expect('{');
        } else {
            lex();
            size_t mark = fs_->active.size();
            SBlock *b = statementsUntil('}');
            p->endLine = lx_.tokenLine;
            expect('}');
            closeScope(mark);
            // a body of one statement runs it directly: one native frame less for every call
            p->body = b->body.size() == 1 ? b->body[0] : b;
        }
    }
    if (!p->body)
        p->body = node<SBlock>();
    closeScope(0);
    fs_ = saved;
    stmtLine_ = savedLine;
    return p;
}

} // namespace

std::vector<Value> FuncProto::paramNames() const
{
    std::vector<Value> out;
    out.push_back(thisDecl->name);
    for (VarDecl *d : params)
        out.push_back(d->name);
    return out;
}

bool compile(VM *vm, const char *src, size_t len, const char *sourceName, bool raiseError, Value &out,
             Table *consts)
{
    if (!consts && vm->shared->consts.type() == OT_TABLE)
        consts = vm->shared->consts.as<Table>();
    Compiler c(vm, src, len, sourceName, consts);
    if (c.run(out))
        return true;
    if (raiseError && vm->shared->compileError)
        vm->shared->compileError(vm, c.error.c_str(), sourceName, c.errLine, c.errCol);
    fail(vm, "%s", c.error.c_str());
    return false;
}

} // namespace sq
