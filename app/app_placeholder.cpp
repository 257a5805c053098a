// Keeps the program's library non-empty while its folders fill up.
