local t = {
  a = 1,
  constructor = 2
}
