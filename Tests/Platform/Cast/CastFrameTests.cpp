/*
 * Checks the Cast frame codec. encodeFrame wraps a message behind a four-byte big-endian length
 * prefix. FrameDecoder buffers appended bytes and returns one message per next call once a whole
 * frame is in. A bad length or body puts the decoder into an error that it keeps, after which next
 * yields nothing.
 */
#include <gtest/gtest.h>

#include "Platform/Cast/CastFrame.hpp"

using namespace platform::cast;

namespace {

// A message on the heartbeat namespace whose payload defaults to a small JSON ping.
CastMessage castFrameSample(std::string payload = R"({"type":"PING"})") {
    return {"sender-1", "receiver-0", "urn:x-cast:com.google.cast.tp.heartbeat", std::move(payload), false};
}

}  // namespace

TEST(CastFrame, RoundTripsAMessageFedByteByByte) {
    const auto frame = encodeFrame(castFrameSample());
    ASSERT_TRUE(frame);
    // The length prefix is big-endian and counts the body only.
    const std::uint32_t length = (static_cast<unsigned char>((*frame)[2]) << 8) | static_cast<unsigned char>((*frame)[3]);
    EXPECT_EQ(length, frame->size() - 4);
    FrameDecoder decoder;
    // Every byte except the last: the frame stays incomplete, so next gives nothing each time.
    for (std::size_t i = 0; i + 1 < frame->size(); ++i) {
        decoder.append(frame->substr(i, 1));
        EXPECT_FALSE(decoder.next());
    }
    decoder.append(frame->substr(frame->size() - 1));
    const auto message = decoder.next();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->sourceID, "sender-1");
    EXPECT_EQ(message->destinationID, "receiver-0");
    EXPECT_EQ(message->nameSpace, "urn:x-cast:com.google.cast.tp.heartbeat");
    EXPECT_EQ(message->payload, R"({"type":"PING"})");
    EXPECT_FALSE(decoder.error());
}

TEST(CastFrame, DecodesTwoFramesArrivingTogether) {
    FrameDecoder decoder;
    // Two frames in one append come out in order, and then nothing more.
    decoder.append(*encodeFrame(castFrameSample("one")) + *encodeFrame(castFrameSample("two")));
    EXPECT_EQ(decoder.next()->payload, "one");
    EXPECT_EQ(decoder.next()->payload, "two");
    EXPECT_FALSE(decoder.next());
}

TEST(CastFrame, RefusesBadFramesWithAClearError) {
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t code;
    };
    const std::vector<Case> cases = {
        // 64 KiB + 1 announced: refused before any body arrives.
        {"too large", std::string("\x00\x01\x00\x01", 4), kCastErrorFrameTooLarge},
        {"huge", std::string("\xff\xff\xff\xff", 4), kCastErrorFrameTooLarge},
        {"not a message", std::string("\x00\x00\x00\x03\xff\xff\xff", 7), kCastErrorMalformedFrame},
        // A well-formed protobuf that lacks the required fields.
        {"missing fields", std::string("\x00\x00\x00\x02\x08\x00", 6), kCastErrorMalformedFrame},
    };
    for (const auto& c : cases) {
        FrameDecoder decoder;
        decoder.append(c.bytes);
        EXPECT_FALSE(decoder.next()) << c.name;
        ASSERT_TRUE(decoder.error()) << c.name;
        EXPECT_EQ(decoder.error()->domain, kCastErrorDomain) << c.name;
        EXPECT_EQ(decoder.error()->code, c.code) << c.name;
        EXPECT_FALSE(decoder.error()->localizedDescription().empty()) << c.name;
        // Nothing more comes out of a stream that went wrong.
        decoder.append(*encodeFrame(castFrameSample()));
        EXPECT_FALSE(decoder.next()) << c.name;
    }
}

TEST(CastFrame, WillNotEncodeAMessageOverTheLimit) {
    // A payload of exactly kMaxFrameBytes is refused because the ids and namespace add to the
    // body; with 200 bytes less it is expected to fit.
    EXPECT_FALSE(encodeFrame(castFrameSample(std::string(kMaxFrameBytes, 'x'))));
    EXPECT_TRUE(encodeFrame(castFrameSample(std::string(kMaxFrameBytes - 200, 'x'))));
}
