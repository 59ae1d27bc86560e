// Decryption in lanes: several streams decrypted together give each stream's own bytes, and an
// extraction that decrypts the next entries beside the one it reads writes what reading each
// alone writes, whatever it skips, declines or finds damaged on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/zip/unzipper_test_support.h"
#include "zip/decrypt_ahead.h"
#include "zip/zip_crypto.h"

namespace velmora {
namespace {

using testing::noise;
using testing::UnzipRig;
using testing::ZipEntry;
using testing::ZipWriter;
using zip::DecryptAhead;
using zip::DecryptionLane;
using zip::EntryProblem;
using zip::ZipCryptoDecryptor;

TEST(DecryptLanes, EachLaneGetsWhatDecryptingItAloneGives) {
    const std::vector<std::vector<std::size_t>> cases = {
        {}, {0}, {17}, {5, 5}, {1, 70000, 0, 12}, {9, 300, 7, 6, 5000, 4}, {64, 64, 64, 64, 64, 64, 64, 64, 1},
    };
    for (const std::vector<std::size_t>& lengths : cases) {
        std::vector<std::string> data;
        std::vector<ZipCryptoDecryptor> together;
        std::vector<std::string> alone;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            const std::string password = "pw " + std::to_string(i);
            data.push_back(noise(lengths[i], static_cast<unsigned>(i + 1)));
            together.emplace_back(password);
            alone.push_back(data.back());
            ZipCryptoDecryptor single(password);
            single.decrypt(reinterpret_cast<std::uint8_t*>(alone.back().data()), alone.back().size());
        }
        std::vector<DecryptionLane> lanes;
        for (std::size_t i = 0; i < lengths.size(); ++i)
            lanes.push_back({&together[i], reinterpret_cast<std::uint8_t*>(data[i].data()), data[i].size()});
        ZipCryptoDecryptor::decryptLanes(lanes);
        for (std::size_t i = 0; i < lengths.size(); ++i)
            EXPECT_EQ(data[i], alone[i]) << "lane " << i << " of " << lengths.size();
        // The keys went on where the lane ended: the next bytes decrypt as a longer stream would.
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            std::string next = "more";
            std::string longer = noise(lengths[i], static_cast<unsigned>(i + 1)) + "more";
            ZipCryptoDecryptor single("pw " + std::to_string(i));
            single.decrypt(reinterpret_cast<std::uint8_t*>(longer.data()), longer.size());
            together[i].decrypt(reinterpret_cast<std::uint8_t*>(next.data()), next.size());
            EXPECT_EQ(next, longer.substr(lengths[i])) << "lane " << i << " of " << lengths.size();
        }
    }
}

// Entries of many sizes, some larger than several chunks, so that lanes run ahead across entry
// boundaries and the budget; on the way one is not selected, one fails its CRC, one is declined,
// one is stored and one is not encrypted.
TEST(UnzipperDecryptAhead, EntriesDecryptedAheadComeOutAsEachAloneWould) {
    const std::string password = "lanes";
    const std::vector<std::size_t> sizes = {
        3 * DecryptAhead::kChunk + 5, 10, 0, 200000, 1, DecryptAhead::kChunk, 5000, 700000, 64, 90000, 3, 120000};
    ZipWriter writer;
    std::vector<std::string> contents;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        contents.push_back(noise(sizes[i], static_cast<unsigned>(100 + i)));
        ZipEntry entry = ZipEntry::file("f" + std::to_string(i) + ".bin", contents.back());
        if (i != 6) entry.encrypted(password);
        if (i % 3 == 0) entry.deflated(1);
        // A CRC off in its low bits: the check byte (its high byte) still passes.
        if (i == 4) entry.lyingCrc(testing::zipCrc32(contents.back()) ^ 1u);
        writer.add(entry);
    }
    writer.addFile("skipped.txt", "not selected").add(ZipEntry::file("last.bin", contents[0]).encrypted(password));
    UnzipRig rig;
    rig.fs.writeFile(rig.target("f8.bin"), "declined");
    rig.handlers.onConfirmOverwrite = [](std::string&, bool& confirm) { confirm = false; };
    rig.open(writer, password);
    const auto outcomes = rig.extract("*.bin");

    ASSERT_EQ(outcomes.size(), sizes.size() + 1);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        if (i == 4) {
            EXPECT_EQ(outcomes[i].problem, EntryProblem::crc);
            EXPECT_EQ(rig.fs.readFile(rig.target(name)), "");
        } else if (i == 8) {
            EXPECT_EQ(outcomes[i].problem, EntryProblem::overwriteDeclined);
            EXPECT_EQ(rig.fs.readFile(rig.target(name)), "declined");
        } else {
            EXPECT_TRUE(outcomes[i].extracted) << name << ": " << outcomes[i].reason;
            EXPECT_EQ(rig.fs.readFile(rig.target(name)), contents[i]) << name;
        }
    }
    EXPECT_EQ(rig.fs.readFile(rig.target("last.bin")), contents[0]);

    // The same archive read again, another way round: one entry at a time, each its own plan.
    for (std::size_t i : {11u, 3u, 7u}) {
        rig.extract("f" + std::to_string(i) + ".bin");
        EXPECT_EQ(rig.fs.readFile(rig.target("f" + std::to_string(i) + ".bin")), contents[i]);
    }
}

// A wrong password is still told at the entry's own turn, for each entry, before any data.
TEST(UnzipperDecryptAhead, AWrongPasswordFailsEachEntryAsAWrongPassword) {
    ZipWriter writer;
    for (int i = 0; i < 6; ++i)
        writer.add(
            ZipEntry::file("w" + std::to_string(i) + ".bin", noise(40000, static_cast<unsigned>(i))).encrypted("right"));
    UnzipRig rig;
    rig.open(writer, "wrong");
    for (const zip::EntryOutcome& outcome : rig.extract()) EXPECT_EQ(outcome.problem, EntryProblem::wrongPassword);
    EXPECT_TRUE(rig.targetContents().empty());
}

}  // namespace
}  // namespace velmora
