/*
 * Turns CastMessages into length-prefixed protobuf frames and back. encodeFrame fills a
 * wire::CastMessage, serialises it and puts the 4-byte big-endian body length in front.
 * FrameDecoder::next reads that length from its buffer, waits until the whole body is there, then
 * parses it and removes it. An oversized length or an unparsable body sets a sticky error and
 * discards everything buffered.
 */
#include "Platform/Cast/CastFrame.hpp"

#include "Platform/Cast/CastMessage.pb.h"

namespace platform::cast {

ErrorPtr makeCastError(CastErrorCode code, const std::string& description) {
    return makeError(kCastErrorDomain, code, {{kLocalizedDescriptionKey, description}});
}

// The size check comes before the prefix is built: a 70000-byte body gives nullopt and nothing is
// sent, while a body of exactly kMaxFrameBytes is allowed.
std::optional<std::string> encodeFrame(const CastMessage& message) {
    wire::CastMessage proto;
    proto.set_protocol_version(wire::CastMessage::CASTV2_1_0);
    proto.set_source_id(message.sourceID);
    proto.set_destination_id(message.destinationID);
    proto.set_namespace_(message.nameSpace);
    if (message.isBinary) {
        proto.set_payload_type(wire::CastMessage::BINARY);
        proto.set_payload_binary(message.payload);
    } else {
        proto.set_payload_type(wire::CastMessage::STRING);
        proto.set_payload_utf8(message.payload);
    }
    std::string body;
    if (!proto.SerializeToString(&body) || body.size() > kMaxFrameBytes) return std::nullopt;
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string frame;
    frame.reserve(4 + body.size());
    // The most significant byte comes first, so a 300-byte body gets the prefix 00 00 01 2c.
    frame.push_back(static_cast<char>((length >> 24) & 0xff));
    frame.push_back(static_cast<char>((length >> 16) & 0xff));
    frame.push_back(static_cast<char>((length >> 8) & 0xff));
    frame.push_back(static_cast<char>(length & 0xff));
    frame += body;
    return frame;
}

std::optional<CastMessage> FrameDecoder::next() {
    if (error_ || buffer_.size() < 4) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(buffer_[i])); };
    const std::uint32_t length = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    // This is checked before waiting for the body, so a hostile prefix cannot make the buffer grow
    // without bound.
    if (length > kMaxFrameBytes) {
        error_ = makeCastError(kCastErrorFrameTooLarge,
                               "cast frame of " + std::to_string(length) + " bytes exceeds the limit of " +
                                   std::to_string(kMaxFrameBytes));
        buffer_.clear();
        return std::nullopt;
    }
    if (buffer_.size() < 4 + static_cast<std::size_t>(length)) return std::nullopt;
    wire::CastMessage proto;
    const bool parsed = proto.ParseFromArray(buffer_.data() + 4, static_cast<int>(length));
    // The frame is consumed before the parse result is looked at; on failure the rest of the
    // buffer is then cleared as well.
    buffer_.erase(0, 4 + static_cast<std::size_t>(length));
    if (!parsed) {
        error_ = makeCastError(kCastErrorMalformedFrame, "cast frame is not a valid CastMessage");
        buffer_.clear();
        return std::nullopt;
    }
    CastMessage message;
    message.sourceID = proto.source_id();
    message.destinationID = proto.destination_id();
    message.nameSpace = proto.namespace_();
    message.isBinary = proto.payload_type() == wire::CastMessage::BINARY;
    message.payload = message.isBinary ? proto.payload_binary() : proto.payload_utf8();
    return message;
}

}  // namespace platform::cast
