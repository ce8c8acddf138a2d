// Syntax tree produced by the compiler and walked by the interpreter: expressions, statements and
// function prototypes with their variables resolved to frame slots or captured outers.
#pragma once

#include "sq_vm.h"

#include <memory>
#include <vector>

namespace sq {

struct Ctx {
    VM *vm;
    Frame *frame;
    Value *slots;
    Closure *closure;
};

enum Flow { F_NORMAL, F_BREAK, F_CONTINUE, F_RETURN, F_ERROR, F_TAILCALL };

struct Node {
    int line = 0;
    int pos = 0;  // order of creation; decides which locals are visible
    virtual ~Node() = default;
};

struct Expr : Node {
    // operands that can be read in place, without a call or a copy
    enum Simple : unsigned char { NOT_SIMPLE, LOCAL, LITERAL };
    Simple simple = NOT_SIMPLE;
    virtual bool eval(Ctx &c, Value &out) const = 0;
    // As a condition: only its truth is wanted.
    virtual bool test(Ctx &c, bool &result) const;
    // As a statement: its value is dropped.
    virtual bool run(Ctx &c) const;
};

struct Stmt : Node {
    virtual Flow exec(Ctx &c) const = 0;
};

struct VarDecl {
    Value name;
    int slot = 0;
    bool captured = false;
    bool hidden = false;  // kept out of the locals that error reports list
};

struct LocalVarInfo {
    Value name;
    int slot;
    int startPos, endPos;
};

struct Capture {
    Value name;
    bool fromLocal;  // parent's slot, else parent's own outer
    int index;
};

struct FuncProto {
    Value name;
    Value source;
    int line = 0;
    int endLine = 0;  // the closing brace: a function that ends without `return` returns there
    std::vector<VarDecl *> params;  // without `this`
    std::vector<Expr *> defaultExprs;
    bool varargs = false;
    VarDecl *thisDecl = nullptr;
    VarDecl *vargvDecl = nullptr;
    int nslots = 1;
    std::vector<Capture> captures;
    std::vector<LocalVarInfo> locals;
    Stmt *body = nullptr;
    bool generator = false;
    mutable int capturedParams = -1;  // parameters closures capture; -1 until first needed
    int index = 0;  // position in the unit, for serialization
    std::vector<Value> paramNames() const;
};

struct CompileUnit {
    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<std::unique_ptr<FuncProto>> protos;
    std::vector<std::unique_ptr<VarDecl>> decls;
    std::string text;  // source, kept so a function can be written to a file
    Value sourceName;
    // Constants the unit took from the constant table, with the values they had then: a function
    // written to a file and loaded again keeps them, as its compiled code would.
    std::vector<std::pair<Value, Value>> importedConsts;
};

// Executes a closure's body in a prepared frame.
Flow runBody(Ctx &c, const FuncProto *p);
bool makeClosure(Ctx &c, FuncProto *p, const std::shared_ptr<CompileUnit> &unit, Value &out);
Value closureFromProto(VM *vm, FuncProto *p, const std::shared_ptr<CompileUnit> &unit);

} // namespace sq
