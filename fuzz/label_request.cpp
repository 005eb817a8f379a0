// The label-request JSON reader: any text is either refused with a message
// naming what is wrong, or becomes a request; a request passes the engine's
// bounds or is refused naming the field.

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "RequestJson.h"
#include "engine/RequestLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const nlohmann::json request = nlohmann::json::parse(data, data + size, nullptr, false);
    if (request.is_discarded()) return 0;
    try {
        const kirva::engine::TEtiqueta etiqueta = kirva::tools::requestFromJson(request);
        if (const auto problem = kirva::engine::requestProblem(etiqueta))
            kirva::fuzz::check(!problem->empty(), "a refusal without a message");
    } catch (const kirva::tools::RequestError& e) {
        kirva::fuzz::check(std::string_view(e.what()).size() > 0, "a refusal without a message");
    }
    return 0;
}
