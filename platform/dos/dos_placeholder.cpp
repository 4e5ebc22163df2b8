// Filled in as the DOS layer is built.
