# The C tests of the twins (filled in with them).
