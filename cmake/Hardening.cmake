# Hardening flags for every target, as Debian builds its own binaries.
