// Writes the template header file tolvane.bin (the default Syscal document
// and configuration records) to the path given as the only argument.
#include <exception>
#include <iostream>

#include "datamodel/SyscalRecords.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_template <output file>\n";
        return 2;
    }
    try {
        syscal::writeTemplate(argv[1]);
    } catch (const std::exception &e) {
        std::cerr << "make_template: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
