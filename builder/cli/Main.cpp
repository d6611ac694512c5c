// quiv: the installer builder's command line (builder/Commands.h).
#include "builder/Commands.h"

#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // Blocks of 1 MiB and more are mapped on their own, and so given back to the system when
    // freed: the builder frees large pieces (files' bytes, a block's pieces) while it fills
    // others, and its peak should not hold both. (Without this, the C library's threshold
    // grows to the size of the blocks freed, and later ones come from the heap, which keeps
    // their pages.)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    return runQuiv(argc, argv, std::cout, std::cerr);
}
