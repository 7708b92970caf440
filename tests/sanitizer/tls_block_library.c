/* A library with a thread-local block of its own: loaded at run time, its
   block is allocated on the heap at the first access from each thread. */
__thread long values[6]; /* 48 bytes: see tls_block_probe.cpp */

long *tls_block_values(void) { return values; }
