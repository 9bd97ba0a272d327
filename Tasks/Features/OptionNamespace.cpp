/*
 * Pairs each schema URI with its own prefix in one place, so callers pick a namespace by function
 * and cannot mix two of them.
 */
#include "Tasks/Features/OptionNamespace.h"

#include "Tasks/Ipp/PrintSchema.h"
#include "Tasks/Ipp/SchemaPrefix.h"

namespace Tasks {

OptionNamespace PrintSchemaKeywordsNamespace()
{
    return {PrintSchema::PRINT_TICKET_SCHEMA, SchemaPrefix::PSK};
}

OptionNamespace MakerKeywordsNamespace()
{
    return {PrintSchema::QVPRINT_TICKET_SCHEMA, SchemaPrefix::QVPSK};
}

OptionNamespace IppKeywordsNamespace()
{
    return {PrintSchema::PRINT_TICKET_SCHEMA_IPP, SchemaPrefix::IPP_NS0000};
}

}  // namespace Tasks
