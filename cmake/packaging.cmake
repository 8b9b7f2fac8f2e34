# The Debian packages (filled in with them).
