/*
 * Holds the program's one shared PrintServices, built empty on first call.
 */
#include "printengine/PrintServices.h"

PrintProgress::~PrintProgress() = default;

PrintServices &printServices()
{
    static PrintServices services;
    return services;
}
