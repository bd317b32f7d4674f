// Keeps a library with no units of its own linkable.
