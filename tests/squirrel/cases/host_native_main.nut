// A native function as main is not called by the host.
main <- print
print("set\n")
