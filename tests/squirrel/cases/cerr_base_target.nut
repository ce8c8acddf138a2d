class A { x = 1 }
class B extends A {
  function f() { local q = 1; base <- q }
}
