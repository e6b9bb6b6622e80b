// The framing of messages, fed in chunks of every size: whatever the bytes,
// reading ends, keeps within its bounds, and hands over each body whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "message_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how much each read gives: 1 to 256 bytes.
    const size_t chunk = size_t(data[0]) + 1;
    const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    size_t at = 0;
    MessageReader reader([&](char *buffer, size_t room) {
        const size_t take = std::min({room, chunk, input.size() - at});
        input.copy(buffer, take, at);
        at += take;
        return take;
    });
    size_t consumed = 0;
    for (;;) {
        const MessageReader::Result result = reader.Next();
        if (result.kind == MessageReader::Result::Kind::End)
            break;
        if (result.kind == MessageReader::Result::Kind::Message) {
            // A body is never more than the input held, nor than the bound.
            if (result.body.size() > input.size() || result.body.size() > MaxMessageBytes)
                std::abort();
            consumed += result.body.size();
        } else if (result.why.empty()) {
            std::abort(); // a refusal says why
        }
        if (consumed > input.size())
            std::abort();
    }
    // A framed message reads back as itself.
    const std::string framed = FrameMessage(input);
    size_t back = 0;
    MessageReader again([&](char *buffer, size_t room) {
        const size_t take = std::min({room, chunk, framed.size() - back});
        framed.copy(buffer, take, back);
        back += take;
        return take;
    });
    const MessageReader::Result read = again.Next();
    if (input.size() <= MaxMessageBytes &&
        (read.kind != MessageReader::Result::Kind::Message || read.body != input))
        std::abort();
    return 0;
}
