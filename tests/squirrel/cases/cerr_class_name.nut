class A {}
class "name" {}
