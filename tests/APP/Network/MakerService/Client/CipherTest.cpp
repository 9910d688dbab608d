#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

#include "APP/Network/MakerService/client/Cipher/VoskFile.h"
#include "APP/Network/MakerService/engine/Kovra.h"
#include "tests/Support/TestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes MakeText(std::size_t size) {
    Bytes text(size);
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return text;
}

Bytes Encrypt(const Bytes& plain, const std::vector<int>& pieces) {
    CipherStream* stream = cipher_stream_create("phrase", kCipherEncrypt, kVoskIv, nullptr);
    Bytes output(plain.size() + 32);
    std::size_t offset = 0;
    std::size_t piece = 0;
    while (offset < plain.size()) {
        const std::size_t count = std::min<std::size_t>(pieces[piece++ % pieces.size()], plain.size() - offset);
        cipher_stream_feed(stream, plain.data() + offset, static_cast<int>(count));
        const int before = cipher_stream_output_count(stream);
        cipher_stream_drain(stream, output.data() + before, static_cast<int>(output.size()) - before);
        offset += count;
    }
    cipher_stream_drain(stream, output.data() + cipher_stream_output_count(stream), 16);
    cipher_stream_finish(stream);
    output.resize(cipher_stream_output_count(stream));
    cipher_stream_destroy(stream);
    return output;
}

/// The key that a pass phrase gives, found without the stream.
camellia_schedule KeyOf(const char* passPhrase) {
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(passPhrase, std::strlen(passPhrase), digest, &size, EVP_sha1(), nullptr);
    camellia_schedule schedule;
    camellia_set_key(128, digest, &schedule);
    return schedule;
}

std::uint32_t Le32(const std::uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

class VoskTest : public ::testing::Test {
protected:
    std::string Write(const Bytes& plain, const char* passPhrase = "phrase", const std::string& name = "file.vosk") {
        VoskWriter* writer = vosk_writer_open(name.c_str(), passPhrase, nullptr);
        EXPECT_NE(writer, nullptr);
        EXPECT_EQ(vosk_writer_write(writer, plain.data(), static_cast<int>(plain.size())), plain.size());
        EXPECT_GT(vosk_writer_close(writer), 0);
        return test::ReadFile(name);
    }

    test::ScratchDirectory m_scratch;
};

}  // namespace

TEST(CipherStreamTest, CamelliaMeetsThePublishedVector) {
    const std::uint8_t key[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                                  0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
    const std::uint8_t expected[16] = {0x67, 0x67, 0x31, 0x38, 0x54, 0x96, 0x69, 0x73,
                                       0x08, 0x57, 0x06, 0x56, 0x48, 0xea, 0xbe, 0x43};
    camellia_schedule schedule;
    camellia_set_key(128, key, &schedule);
    std::uint8_t cipher[16];
    camellia_encrypt_block(128, key, &schedule, cipher);
    EXPECT_EQ(0, std::memcmp(cipher, expected, 16));
    std::uint8_t plain[16];
    camellia_decrypt_block(128, cipher, &schedule, plain);
    EXPECT_EQ(0, std::memcmp(plain, key, 16));
}

TEST(CipherStreamTest, PiecesGiveTheSameOutputAsOneFeed) {
    const Bytes plain = MakeText(1000);
    const Bytes whole = Encrypt(plain, {1000});
    ASSERT_EQ(whole.size(), 1008u);
    for (const std::vector<int>& pieces : {std::vector{1}, {15}, {16}, {17}, {1, 15, 16, 17}}) {
        EXPECT_EQ(Encrypt(plain, pieces), whole) << pieces.size() << " " << pieces[0];
    }
}

TEST(CipherStreamTest, DecryptsWhatItEncrypts) {
    const Bytes plain = MakeText(48);
    const Bytes cipher = Encrypt(plain, {48});
    CipherStream* stream = cipher_stream_create("phrase", kCipherDecrypt, kVoskIv, nullptr);
    Bytes output(48);
    cipher_stream_feed(stream, cipher.data(), 48);
    EXPECT_EQ(cipher_stream_state(stream), kCipherOutputFull);
    cipher_stream_drain(stream, output.data(), 32);
    EXPECT_EQ(cipher_stream_state(stream), kCipherOutputFull);
    cipher_stream_drain(stream, output.data() + 32, 16);
    EXPECT_EQ(cipher_stream_state(stream), kCipherIdle);
    EXPECT_EQ(output, plain);
    cipher_stream_finish(stream);
    EXPECT_EQ(cipher_stream_state(stream), kCipherFinished);
    EXPECT_EQ(cipher_stream_data_check(stream), kovra::Crc32Update(plain));
    EXPECT_EQ(cipher_stream_key_check(stream), kovra::Crc32Update(common::AsBytes("phrase")));
    cipher_stream_destroy(stream);
}

TEST(CipherStreamTest, AStreamInCallerMemoryKeepsIt) {
    std::vector<std::uint8_t> memory(cipher_stream_size());
    CipherStream* stream = cipher_stream_create("", kCipherEncrypt, nullptr, memory.data());
    ASSERT_EQ(static_cast<void*>(stream), memory.data());
    EXPECT_EQ(cipher_stream_key_check(stream), 0u);
    cipher_stream_destroy(stream);
}

TEST_F(VoskTest, TheHeaderHoldsTheFormatsFields) {
    const Bytes plain = MakeText(17);
    const std::string file = Write(plain);
    ASSERT_EQ(file.size(), 32u + 32u);
    const camellia_schedule key = KeyOf("phrase");
    std::uint8_t header[32];
    camellia_decrypt_block(128, reinterpret_cast<const std::uint8_t*>(file.data()), &key, header);
    camellia_decrypt_block(128, reinterpret_cast<const std::uint8_t*>(file.data()) + 16, &key, header + 16);
    const std::uint8_t block0[16] = {'V', 'O', 'S', 'K', 0x00, 0x01, 0x01};
    EXPECT_EQ(0, std::memcmp(header, block0, 16));
    Bytes padded = plain;
    padded.resize(32);
    EXPECT_EQ(Le32(header + 16), 17u);
    EXPECT_EQ(Le32(header + 20), kovra::Crc32Update(padded));
    EXPECT_EQ(Le32(header + 24), kovra::Crc32Update(common::AsBytes("phrase")));
    EXPECT_EQ(Le32(header + 28), 32u);

    // The first block is chained to the fixed IV.
    const char iv[] = "qortimelvaskudre";
    std::uint8_t first[16];
    camellia_decrypt_block(128, reinterpret_cast<const std::uint8_t*>(file.data()) + 32, &key, first);
    for (int i = 0; i < 16; ++i) {
        first[i] ^= static_cast<std::uint8_t>(iv[i]);
    }
    EXPECT_EQ(Bytes(first, first + 16), Bytes(plain.begin(), plain.begin() + 16));

    // The last block decrypts to the plaintext's last byte and fifteen zeros.
    std::uint8_t last[16];
    camellia_decrypt_block(128, reinterpret_cast<const std::uint8_t*>(file.data()) + 48, &key, last);
    for (int i = 0; i < 16; ++i) {
        last[i] ^= static_cast<std::uint8_t>(file[32 + i]);
    }
    EXPECT_EQ(last[0], plain[16]);
    EXPECT_EQ(Bytes(last + 1, last + 16), Bytes(15, 0));
}

TEST_F(VoskTest, BodySizesFollowThePlaintext) {
    struct Case {
        std::size_t plain;
        std::size_t file;
    };
    for (const Case& c : {Case{0, 32}, {16, 48}, {17, 64}, {5000, 32 + 5008}}) {
        const Bytes plain = MakeText(c.plain);
        EXPECT_EQ(Write(plain).size(), c.file) << c.plain;
        VoskReader* reader = vosk_reader_open("file.vosk", "phrase", nullptr);
        ASSERT_NE(reader, nullptr);
        Bytes read(c.plain + 10);
        std::size_t total = 0;
        for (int count = 0; (count = vosk_reader_read(reader, read.data() + total, 7)) > 0;) {
            total += count;
        }
        read.resize(total);
        EXPECT_EQ(read, plain);
        EXPECT_EQ(vosk_reader_verify(reader), 1);
        vosk_reader_close(reader);
    }
}

TEST_F(VoskTest, FirstHeaderBlockIsTheSameForOnePassPhrase) {
    const std::string a = Write(MakeText(3), "phrase", "a.vosk");
    const std::string b = Write(MakeText(300), "phrase", "b.vosk");
    EXPECT_EQ(a.substr(0, 16), b.substr(0, 16));
    EXPECT_NE(a.substr(16, 16), b.substr(16, 16));
}

TEST_F(VoskTest, ReaderRefusesAWrongPassPhraseAndForeignHeaders) {
    Write(MakeText(40));
    EXPECT_EQ(vosk_reader_open("file.vosk", "other", nullptr), nullptr);
    EXPECT_EQ(vosk_reader_open("missing.vosk", "phrase", nullptr), nullptr);

    // Header block 0 re-made with another version, then with another magic.
    const camellia_schedule key = KeyOf("phrase");
    std::string file = test::ReadFile("file.vosk");
    for (const std::uint8_t block0 : {std::uint8_t(5), std::uint8_t(0)}) {
        std::uint8_t plain[16] = {'V', 'O', 'S', 'K', 0x00, 0x01, 0x01};
        plain[block0 == 5 ? 5 : 0] = block0 == 5 ? 0x02 : 'X';
        std::uint8_t cipher[16];
        camellia_encrypt_block(128, plain, &key, cipher);
        std::string changed = file;
        changed.replace(0, 16, reinterpret_cast<const char*>(cipher), 16);
        test::WriteFile("changed.vosk", changed);
        EXPECT_EQ(vosk_reader_open("changed.vosk", "phrase", nullptr), nullptr);
    }
    test::WriteFile("short.vosk", file.substr(0, 31));
    EXPECT_EQ(vosk_reader_open("short.vosk", "phrase", nullptr), nullptr);
}

TEST_F(VoskTest, WholeFilesRoundTripAndADamagedBodyIsReported) {
    const Bytes plain = MakeText(10000);
    test::WriteFile("plain.bin", common::ByteSpan(plain));
    ASSERT_EQ(vosk_encrypt_file("plain.bin", "file.vosk", "phrase"), 0);
    ASSERT_EQ(vosk_decrypt_file("file.vosk", "back.bin", "phrase"), 0);
    EXPECT_EQ(test::ReadFile("back.bin"), test::ReadFile("plain.bin"));

    std::string file = test::ReadFile("file.vosk");
    file[5000] ^= 0x20;
    test::WriteFile("damaged.vosk", file);
    EXPECT_EQ(vosk_decrypt_file("damaged.vosk", "damaged.bin", "phrase"), 1);
    EXPECT_EQ(test::ReadFile("damaged.bin").size(), plain.size());
}

TEST_F(VoskTest, AWrongPassPhraseLeavesAnExistingOutputAlone) {
    Write(MakeText(40));
    test::WriteFile("keep.bin", "precious");
    EXPECT_EQ(vosk_decrypt_file("file.vosk", "keep.bin", "other"), 1);
    EXPECT_EQ(test::ReadFile("keep.bin"), "precious");
}

TEST_F(VoskTest, FailedWritesAreReported) {
    EXPECT_EQ(vosk_writer_open("no/such/folder/file.vosk", "phrase", nullptr), nullptr);
    test::WriteFile("plain.bin", "some text");
    EXPECT_EQ(vosk_encrypt_file("plain.bin", "no/such/folder/file.vosk", "phrase"), 1);
    // A full device takes nothing, so neither the body nor the header reach it.
    if (std::FILE* probe = std::fopen("/dev/full", "wb"); probe != nullptr) {
        std::fclose(probe);
        EXPECT_EQ(vosk_encrypt_file("plain.bin", "/dev/full", "phrase"), 1);
    }
}

TEST(SealedBufferTest, SealsAndUnseals) {
    for (const std::size_t size : {0u, 1u, 16u, 33u}) {
        const Bytes plain = MakeText(size);
        const std::int32_t needed = static_cast<std::int32_t>((size + 15) / 16 * 16 + 16);
        Bytes sealed(needed, 0xEE);
        std::int32_t sealedLength = 0;
        EXPECT_EQ(seal_buffer(plain.data(), size, sealed.data(), needed - 1, &sealedLength, "phrase"), kSealNoRoom);
        EXPECT_EQ(sealed, Bytes(needed, 0xEE)) << "nothing written";
        ASSERT_EQ(seal_buffer(plain.data(), size, sealed.data(), needed, &sealedLength, "phrase"), kSealOk);
        EXPECT_EQ(sealedLength, needed);

        Bytes output(size + 1);
        std::int32_t plainLength = -1;
        if (size == 0) {
            EXPECT_EQ(unseal_buffer(sealed.data(), needed, output.data(), 1, &plainLength, "phrase"), kSealBadLength);
            continue;
        }
        EXPECT_EQ(unseal_buffer(sealed.data(), needed, output.data(), size, &plainLength, "phrase"), kSealOk);
        EXPECT_EQ(plainLength, static_cast<std::int32_t>(size));
        EXPECT_EQ(Bytes(output.begin(), output.begin() + size), plain);
    }
}

TEST(SealedBufferTest, UnsealingChecksInOrder) {
    const Bytes plain = MakeText(20);
    Bytes sealed(48);
    ASSERT_EQ(seal_buffer(plain.data(), 20, sealed.data(), 48, nullptr, "phrase"), kSealOk);
    Bytes output(64);
    EXPECT_EQ(unseal_buffer(sealed.data(), 48, output.data(), 64, nullptr, "wrong"), kSealWrongPassPhrase);
    EXPECT_EQ(unseal_buffer(sealed.data(), 48, output.data(), 19, nullptr, "phrase"), kSealNoRoom);
    EXPECT_EQ(unseal_buffer(sealed.data(), 47, output.data(), 64, nullptr, "phrase"), kSealBadLength);
    sealed[40] ^= 1;
    EXPECT_EQ(unseal_buffer(sealed.data(), 48, output.data(), 64, nullptr, "phrase"), kSealDamaged);
}
