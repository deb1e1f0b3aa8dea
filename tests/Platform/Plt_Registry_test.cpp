#include "Platform/Plt_Registry.h"

#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace Reg = Plt_Registry;

namespace
{
std::vector<uint8_t> Bytes(std::string_view inText)
{
    return {inText.begin(), inText.end()};
}

// A fresh key below HKEY_CURRENT_USER for one test, deleted afterwards.
class RegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Reg::CreateKey(Reg::kCurrentUser, "Software\\Kestro Test", true, mKey),
                  Reg::eStatus_Ok)
            << Reg::LastErrorDetail();
    }
    void TearDown() override
    {
        Reg::CloseKey(mKey);
        Reg::DeleteKeyTree(Reg::kCurrentUser, "Software\\Kestro Test");
    }

    void Set(Reg::HKey inKey, std::string_view inName, uint32_t inType,
             const std::vector<uint8_t>& inData)
    {
        ASSERT_EQ(Reg::SetValue(inKey, inName, inType, inData.data(),
                                static_cast<uint32_t>(inData.size())),
                  Reg::eStatus_Ok)
            << Reg::LastErrorDetail();
    }

    Reg::HKey mKey;
};

TEST_F(RegistryTest, ValuesOfEveryTypeComeBackWithTypeAndBytes)
{
    const struct
    {
        const char* mName;
        uint32_t mType;
        std::vector<uint8_t> mData;
    } cases[] = {
        {"Dword", Reg::eType_DWord, {0x0a, 0, 0, 0x80}},
        {"Qword", Reg::eType_QWord, {1, 2, 3, 4, 5, 6, 7, 0xff}},
        {"Text", Reg::eType_String, Bytes(std::string_view("caf\xe9\0", 5))},
        {"Expand", Reg::eType_ExpandString, Bytes(std::string_view("%HOME%\0", 7))},
        {"Multi", Reg::eType_MultiString, Bytes(std::string_view("a\0bc\0\0", 6))},
        {"Binary", Reg::eType_Binary, Bytes(std::string_view("\0\x01\xff\0", 4))},
        {"Empty binary", Reg::eType_Binary, {}},
        {"", Reg::eType_String, Bytes(std::string_view("default\0", 8))},
        {"Odd type", 0x12345, {9}},
    };
    for (const auto& c : cases)
        Set(mKey, c.mName, c.mType, c.mData);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        uint32_t type = 0;
        std::vector<uint8_t> data{42};
        ASSERT_EQ(Reg::QueryValue(mKey, c.mName, type, data), Reg::eStatus_Ok);
        EXPECT_EQ(type, c.mType);
        EXPECT_EQ(data, c.mData);
    }
}

TEST_F(RegistryTest, BufferReadsReportSizeAndRefuseSmallBuffers)
{
    Set(mKey, "Value", Reg::eType_Binary, std::vector<uint8_t>(48, 7));
    uint32_t type = 0, size = 0;
    ASSERT_EQ(Reg::QueryValue(mKey, "Value", &type, nullptr, &size), Reg::eStatus_Ok);
    EXPECT_EQ(type, Reg::eType_Binary);
    EXPECT_EQ(size, 48u);

    uint8_t buffer[64] = {};
    size = 32;
    EXPECT_EQ(Reg::QueryValue(mKey, "Value", &type, buffer, &size), Reg::eStatus_MoreData);
    EXPECT_EQ(size, 48u);
    EXPECT_EQ(buffer[0], 0) << "a refused read writes nothing";
    size = sizeof buffer;
    EXPECT_EQ(Reg::QueryValue(mKey, "Value", &type, buffer, &size), Reg::eStatus_Ok);
    EXPECT_EQ(size, 48u);
    EXPECT_EQ(buffer[47], 7);
    EXPECT_EQ(buffer[48], 0);

    size = sizeof buffer;
    EXPECT_EQ(Reg::QueryValue(mKey, "Missing", &type, buffer, &size), Reg::eStatus_NotFound);
}

TEST_F(RegistryTest, NamesMatchWithoutRegardToCodePageCase)
{
    // "Über" and "ÜBER" in code page 1252; the name keeps the case it was first written with.
    Reg::HKey created, opened;
    ASSERT_EQ(Reg::CreateKey(mKey, "\334ber\\Sub", true, created), Reg::eStatus_Ok);
    ASSERT_EQ(Reg::OpenKey(mKey, "\374BER\\sUB", true, opened), Reg::eStatus_Ok);
    Set(created, "Test Mode", Reg::eType_DWord, {5, 0, 0, 0});
    Set(opened, "TEST MODE", Reg::eType_DWord, {6, 0, 0, 0});
    Set(opened, "\xff", Reg::eType_DWord, {1, 0, 0, 0}); // y diaeresis; upper case is 0x9F

    uint32_t type;
    std::vector<uint8_t> data;
    ASSERT_EQ(Reg::QueryValue(created, "test mode", type, data), Reg::eStatus_Ok);
    EXPECT_EQ(data[0], 6);
    EXPECT_EQ(Reg::QueryValue(created, "\x9f", type, data), Reg::eStatus_Ok);

    std::string name;
    ASSERT_EQ(Reg::EnumValue(created, 0, name, type, data), Reg::eStatus_Ok);
    EXPECT_EQ(name, "Test Mode");
    ASSERT_EQ(Reg::EnumKey(mKey, 0, name), Reg::eStatus_Ok);
    EXPECT_EQ(name, "\334ber");
    EXPECT_EQ(Reg::EnumKey(mKey, 1, name), Reg::eStatus_NoMoreItems);
    Reg::CloseKey(created);
    Reg::CloseKey(opened);
}

TEST_F(RegistryTest, EnumerationIsInFoldedNameOrder)
{
    for (const char* name : {"beta", "Alpha", "GAMMA"})
    {
        Reg::HKey k;
        ASSERT_EQ(Reg::CreateKey(mKey, name, true, k), Reg::eStatus_Ok);
        Reg::CloseKey(k);
        Set(mKey, name, Reg::eType_DWord, {1, 0, 0, 0});
    }
    std::vector<std::string> keys, values;
    std::string name;
    for (uint32_t i = 0; Reg::EnumKey(mKey, i, name) == Reg::eStatus_Ok; ++i)
        keys.push_back(name);
    uint32_t type;
    std::vector<uint8_t> data;
    for (uint32_t i = 0; Reg::EnumValue(mKey, i, name, type, data) == Reg::eStatus_Ok; ++i)
        values.push_back(name);
    const std::vector<std::string> expected{"Alpha", "beta", "GAMMA"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(values, expected);
}

// A walk by ascending index seeks on from where the previous call stopped; any other index, or
// a change of the registry in between, counts from the start again, so every call still gives
// row <index> of the key as it is now.
TEST_F(RegistryTest, EnumerationByIndexFollowsChangesMadeInBetween)
{
    for (const char* name : {"b", "d", "f"})
        Set(mKey, name, Reg::eType_DWord, {1, 0, 0, 0});
    std::string name;
    uint32_t type;
    std::vector<uint8_t> data;
    auto at = [&](uint32_t inIndex)
    {
        Reg::EStatus st = Reg::EnumValue(mKey, inIndex, name, type, data);
        return st == Reg::eStatus_Ok ? name : "status " + std::to_string(st);
    };
    EXPECT_EQ("b", at(0));
    EXPECT_EQ("d", at(1));
    // Another program adds a value that sorts before the walk's place.
    ASSERT_EQ(
        0, Kt::RunProgram("kestro-reg", {"set", "HKCU\\Software\\Kestro Test", "a", "dword", "1"}));
    EXPECT_EQ("d", at(2));
    EXPECT_EQ("f", at(3));
    EXPECT_EQ("a", at(0));
    EXPECT_EQ("b", at(1));
    {
        // A change of this program inside a batch counts before it is committed.
        Reg::Batch batch;
        EXPECT_EQ(Reg::DeleteValue(mKey, "a"), Reg::eStatus_Ok);
        EXPECT_EQ("f", at(2));
        EXPECT_EQ(batch.Commit(), Reg::eStatus_Ok);
    }
    EXPECT_EQ("b", at(0));
    EXPECT_EQ("d", at(1));
    EXPECT_EQ("f", at(2));
    EXPECT_EQ("status 259", at(3));
}

// What walking a key costs per item stays the same however many items the key holds.
TEST_F(RegistryTest, WalkingAKeyCostsTheSamePerItemWhateverItsSize)
{
    auto stepsPerItem = [&](const char* inKey, uint32_t inCount)
    {
        Reg::HKey key;
        EXPECT_EQ(Reg::CreateKey(mKey, inKey, true, key), Reg::eStatus_Ok);
        {
            Reg::Batch batch;
            for (uint32_t i = 0; i < inCount; ++i)
            {
                Set(key, "Value " + std::to_string(i), Reg::eType_DWord, {1, 0, 0, 0});
                Reg::HKey child;
                EXPECT_EQ(Reg::CreateKey(key, "Key " + std::to_string(i), true, child),
                          Reg::eStatus_Ok);
                Reg::CloseKey(child);
            }
            EXPECT_EQ(batch.Commit(), Reg::eStatus_Ok);
        }
        const uint64_t before = Reg::EngineSteps();
        std::string name;
        uint32_t type, values = 0, keys = 0;
        std::vector<uint8_t> data;
        while (Reg::EnumValue(key, values, name, type, data) == Reg::eStatus_Ok)
            ++values;
        while (Reg::EnumKey(key, keys, name) == Reg::eStatus_Ok)
            ++keys;
        EXPECT_EQ(inCount, values);
        EXPECT_EQ(inCount, keys);
        Reg::CloseKey(key);
        return double(Reg::EngineSteps() - before) / inCount;
    };
    const double small = stepsPerItem("Small", 200);
    const double large = stepsPerItem("Large", 3200);
    EXPECT_LT(large, 2 * small) << "steps per item: " << small << " for 200, " << large
                                << " for 3200";
}

TEST_F(RegistryTest, DeletingKeysAndValues)
{
    Reg::HKey deep, doomed;
    ASSERT_EQ(Reg::CreateKey(mKey, "Tree\\A\\B", true, deep), Reg::eStatus_Ok);
    Set(deep, "V", Reg::eType_DWord, {1, 0, 0, 0});
    ASSERT_EQ(Reg::OpenKey(mKey, "Tree\\A", true, doomed), Reg::eStatus_Ok);

    EXPECT_EQ(Reg::DeleteKey(mKey, "Tree"), Reg::eStatus_HasSubKeys);
    EXPECT_EQ(Reg::DeleteKey(mKey, "Nothing"), Reg::eStatus_NotFound);
    EXPECT_EQ(Reg::DeleteKeyTree(mKey, "TREE"), Reg::eStatus_Ok);
    Reg::HKey gone;
    EXPECT_EQ(Reg::OpenKey(mKey, "Tree", false, gone), Reg::eStatus_NotFound);
    EXPECT_EQ(gone, Reg::kNoKey);

    // Handles to deleted keys stay valid handles but say so; writes do not revive the key.
    EXPECT_EQ(Reg::SetValue(deep, "W", Reg::eType_Binary, "x", 1), Reg::eStatus_KeyDeleted);
    uint32_t type;
    std::vector<uint8_t> data;
    EXPECT_EQ(Reg::QueryValue(deep, "V", type, data), Reg::eStatus_KeyDeleted);
    Reg::HKey child;
    EXPECT_EQ(Reg::CreateKey(doomed, "C", true, child), Reg::eStatus_KeyDeleted);
    Reg::CloseKey(deep);
    Reg::CloseKey(doomed);

    Set(mKey, "Value", Reg::eType_DWord, {1, 0, 0, 0});
    EXPECT_EQ(Reg::DeleteValue(mKey, "VALUE"), Reg::eStatus_Ok);
    EXPECT_EQ(Reg::DeleteValue(mKey, "Value"), Reg::eStatus_NotFound);
    EXPECT_EQ(Reg::DeleteKey(Reg::kCurrentUser, ""), Reg::eStatus_InvalidParameter);
}

TEST_F(RegistryTest, HandlesAndPathsAreChecked)
{
    Reg::HKey k;
    using namespace std::string_view_literals;
    for (std::string_view path : {"\\Lead"sv, "a\\\\b"sv, "a\\\\"sv, "a\0b"sv})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(Reg::CreateKey(mKey, path, true, k), Reg::eStatus_InvalidParameter);
        EXPECT_EQ(k, Reg::kNoKey);
    }
    std::string longName(Reg::kMaxKeyName, 'n');
    EXPECT_EQ(Reg::CreateKey(mKey, longName, true, k), Reg::eStatus_Ok);
    Reg::CloseKey(k);
    EXPECT_EQ(Reg::CreateKey(mKey, longName + "n", true, k), Reg::eStatus_InvalidParameter);

    bool created = false;
    ASSERT_EQ(Reg::CreateKey(mKey, "Trailing\\", true, k, &created), Reg::eStatus_Ok);
    EXPECT_TRUE(created);
    Reg::CloseKey(k);
    ASSERT_EQ(Reg::CreateKey(mKey, "trailing", true, k, &created), Reg::eStatus_Ok);
    EXPECT_FALSE(created);
    EXPECT_EQ(Reg::CloseKey(k), Reg::eStatus_Ok);
    EXPECT_EQ(Reg::CloseKey(k), Reg::eStatus_InvalidHandle);
    EXPECT_EQ(Reg::SetValue(k, "x", Reg::eType_Binary, "x", 1), Reg::eStatus_InvalidHandle);
    EXPECT_EQ(Reg::SetValue(Reg::kNoKey, "x", Reg::eType_Binary, "x", 1),
              Reg::eStatus_InvalidHandle);

    Reg::HKey readOnly;
    ASSERT_EQ(Reg::OpenKey(mKey, "", false, readOnly), Reg::eStatus_Ok);
    EXPECT_EQ(Reg::SetValue(readOnly, "x", Reg::eType_Binary, "x", 1), Reg::eStatus_AccessDenied);
    EXPECT_EQ(Reg::DeleteValue(readOnly, "x"), Reg::eStatus_AccessDenied);
    Reg::CloseKey(readOnly);
}

TEST_F(RegistryTest, BatchIsAllOrNothing)
{
    Set(mKey, "A", Reg::eType_DWord, {1, 0, 0, 0});
    {
        Reg::Batch batch;
        ASSERT_EQ(batch.Status(), Reg::eStatus_Ok);
        Set(mKey, "A", Reg::eType_DWord, {2, 0, 0, 0});
        Set(mKey, "B", Reg::eType_DWord, {2, 0, 0, 0});
    } // given up: rolled back
    uint32_t type;
    std::vector<uint8_t> data;
    ASSERT_EQ(Reg::QueryValue(mKey, "A", type, data), Reg::eStatus_Ok);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(Reg::QueryValue(mKey, "B", type, data), Reg::eStatus_NotFound);

    Reg::Batch batch;
    Set(mKey, "A", Reg::eType_DWord, {3, 0, 0, 0});
    EXPECT_EQ(Reg::DeleteValue(mKey, "Missing"), Reg::eStatus_NotFound)
        << "not a failure of the batch";
    {
        Reg::Batch inner; // part of the outer batch
        Set(mKey, "B", Reg::eType_DWord, {3, 0, 0, 0});
        EXPECT_EQ(inner.Commit(), Reg::eStatus_Ok);
    }
    EXPECT_EQ(batch.Commit(), Reg::eStatus_Ok);
    ASSERT_EQ(Reg::QueryValue(mKey, "B", type, data), Reg::eStatus_Ok);
    EXPECT_EQ(data[0], 3);
}

TEST(RegistryFile, LivesInTheConfigFolderWithMode0600)
{
    EXPECT_EQ(Reg::DatabasePath(), Kt::HomeFolder() + "/Config/registry.db");
    Reg::HKey k;
    ASSERT_EQ(Reg::CreateKey(Reg::kLocalMachine, "Software\\Kestro Test", true, k),
              Reg::eStatus_Ok);
    ASSERT_EQ(Reg::SetValue(k, "x", Reg::eType_Binary, "x", 1), Reg::eStatus_Ok);
    EXPECT_EQ(Reg::FlushKey(k), Reg::eStatus_Ok);
    Reg::CloseKey(k);
    for (const char* suffix : {"", "-wal"})
    {
        struct stat st;
        ASSERT_EQ(stat((Reg::DatabasePath() + suffix).c_str(), &st), 0) << suffix;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
    }
}

// Damaged files: every call fails with a clear status and message, and nothing crashes.
TEST(RegistryFile, DamagedDatabaseGivesErrors)
{
    const std::string good = Kt::HomeFolder() + "/good.db";
    Reg::UseDatabase(good);
    Reg::HKey k;
    ASSERT_EQ(Reg::CreateKey(Reg::kCurrentUser, "Software\\Filled", true, k), Reg::eStatus_Ok);
    {
        Reg::Batch batch;
        std::vector<uint8_t> big(600, 0x5a);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(
                Reg::SetValue(k, "Value " + std::to_string(i), Reg::eType_Binary, big.data(), 600),
                Reg::eStatus_Ok);
        ASSERT_EQ(batch.Commit(), Reg::eStatus_Ok);
    }
    Reg::UseDatabase(""); // closes, which moves everything into the file itself

    std::ifstream in(good, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(image.size(), 16384u);

    auto save = [](const std::string& inPath, const std::string& inBytes)
    {
        std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inBytes;
    };
    std::string pages = image;
    std::memset(pages.data() + 4096, 0xA5, pages.size() - 4096);
    std::string otherFormat = image;
    otherFormat[63] = 9; // the format number kept in the header
    const struct
    {
        const char* mName;
        std::string mBytes;
    } damaged[] = {
        {"garbage", std::string(8192, '\x37')},
        {"truncated header", image.substr(0, 60)},
        {"damaged pages", pages},
        {"other format", otherFormat},
    };
    for (const auto& d : damaged)
    {
        SCOPED_TRACE(d.mName);
        const std::string path = Kt::HomeFolder() + "/" + d.mName + ".db";
        save(path, d.mBytes);
        Reg::UseDatabase(path);
        Reg::HKey key = Reg::kNoKey;
        Reg::EStatus open = Reg::OpenKey(Reg::kCurrentUser, "Software\\Filled", false, key);
        uint32_t type;
        std::vector<uint8_t> data;
        Reg::EStatus read =
            open == Reg::eStatus_Ok ? Reg::QueryValue(key, "Value 150", type, data) : open;
        Reg::EStatus write = Reg::SetValue(Reg::kCurrentUser, "New", Reg::eType_DWord, "1234", 4);
        EXPECT_NE(read, Reg::eStatus_Ok);
        EXPECT_NE(write, Reg::eStatus_Ok);
        EXPECT_TRUE(read == Reg::eStatus_Corrupt || write == Reg::eStatus_Corrupt)
            << Reg::DescribeStatus(read) << " / " << Reg::DescribeStatus(write);
        EXPECT_NE(Reg::LastErrorDetail().find(path), std::string::npos) << Reg::LastErrorDetail();
        Reg::CloseKey(key);
    }
    Reg::UseDatabase("");
}
} // namespace
