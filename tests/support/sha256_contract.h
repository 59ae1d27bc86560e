// The SHA-256 port's contract: one table of the standard's test vectors and the whole-file digest,
// run on OpenSSL natively and on BCrypt under Wine, so that both adapters digest alike.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/memory/memory_file_system.h"
#include "platform/sha256.h"

namespace velmora::testing {

using MakeSha256 = std::function<std::unique_ptr<Sha256>()>;

inline void addText(Sha256& sha256, const std::string& text) {
    sha256.add(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

inline std::string digestOf(const MakeSha256& make, const std::string& text) {
    const std::unique_ptr<Sha256> sha256 = make();
    addText(*sha256, text);
    const TextResult<Sha256Digest> digest = sha256->finish();
    if (!digest) {
        ADD_FAILURE() << digest.failure();
        return {};
    }
    return hexOf(*digest);
}

// FIPS 180-2's examples, the last one added in uneven pieces.
inline void expectSha256Vectors(const MakeSha256& make) {
    EXPECT_EQ(digestOf(make, ""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(digestOf(make, "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(digestOf(make, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    const std::unique_ptr<Sha256> pieces = make();
    for (std::size_t done = 0, piece = 1; done < 1000000; done += piece, piece = piece * 7 % 65521 + 1)
        addText(*pieces, std::string(std::min<std::size_t>(piece, 1000000 - done), 'a'));
    const TextResult<Sha256Digest> million = pieces->finish();
    ASSERT_TRUE(million) << million.failure();
    EXPECT_EQ(hexOf(*million), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// A file's digest is its bytes' digest, however its blocks fall (here 2.5 blocks of the reader's).
inline void expectWholeFileDigest(const MakeSha256& make) {
    std::string content(5 * 512 * 1024 + 3, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131 + i / 4099) & 0xFF);
    memory::MemoryFileSystem fs;
    fs.writeFile("C:\\Dist\\Setup.zip", content);
    auto file = fs.openForReading("C:\\Dist\\Setup.zip");
    ASSERT_TRUE(file);
    const std::unique_ptr<Sha256> sha256 = make();
    const TextResult<Sha256Digest> digest = sha256Of(**file, fs, *sha256);
    ASSERT_TRUE(digest) << digest.failure();
    EXPECT_EQ(hexOf(*digest), digestOf(make, content));
}

}  // namespace velmora::testing
