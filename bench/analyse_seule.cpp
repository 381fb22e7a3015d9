// The floor of the whole-process figures: libxml2 alone parses the file with
// the options the program uses, and ends; the tree is left to the system, as
// the program's figure stops at its first panel.
//
//   analyse_seule donnees.xml

#include "dom/chargement.h"

#include <libxml/parser.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    xmlDocPtr doc = xmlReadFile(argv[1], nullptr, dom::optionsAnalyse());
    if (!doc) {
        std::fprintf(stderr, "analyse impossible\n");
        return 1;
    }
    return 0;
}
