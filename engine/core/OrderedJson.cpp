/*
 * Holds the one explicit instantiation that the header's extern declaration relies on.
 */
#include "engine/core/OrderedJson.h"

template class nlohmann::basic_json<nlohmann::ordered_map>;
