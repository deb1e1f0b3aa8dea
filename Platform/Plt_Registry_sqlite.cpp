// The registry in SQLite. One connection per process, guarded by one recursive mutex (a Batch
// holds it across calls). WAL mode lets readers go on while one program writes; a busy timeout
// makes writers queue. synchronous=NORMAL: a commit survives a crash of the writer; FlushKey
// checkpoints, which makes it survive a power loss too.
//
// Names are stored as first written and once more case-folded (upper case of code page 1252, the
// order in which keys and values are enumerated); the folded copy is what lookups and uniqueness
// use.
#include "Platform/Plt_Registry.h"

#include "Platform/Plt_CodePage.h"
#include "Platform/Plt_File.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Plt_Registry
{
namespace
{
constexpr int kSchemaVersion = 1;
constexpr int64_t kLocalMachineId = 1;
constexpr int64_t kCurrentUserId = 2;
constexpr uint64_t kFirstHandle = uint64_t{1} << 32; // far from the root handles

const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS reg_keys (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER,
    name BLOB NOT NULL,
    folded BLOB NOT NULL,
    UNIQUE (parent, folded));
CREATE TABLE IF NOT EXISTS reg_values (
    key_id INTEGER NOT NULL,
    name BLOB NOT NULL,
    folded BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY (key_id, folded)) WITHOUT ROWID;
INSERT OR IGNORE INTO reg_keys (id, parent, name, folded)
    VALUES (1, NULL, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),
           (2, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER');
PRAGMA user_version = 1;
)";

struct OpenKeyRecord
{
    int64_t mId;
    bool mWritable;
};

// Where the last enumeration of a handle stopped: the next index is found by seeking past its
// name instead of counting every row before it. Valid only while the database is unchanged (its
// data version, which moves with every commit of any connection, this one included, and the
// count of this process's writes, which also covers writes not yet committed in a batch).
struct EnumCursor
{
    uint32_t mIndex = 0;
    uint32_t mDataVersion = 0;
    uint64_t mWrites = 0;
    std::string mFolded;
    bool mValid = false;
};

struct HandleCursors
{
    EnumCursor mKeys;
    EnumCursor mValues;
};

// Process-wide state. Never destroyed: objects that close their keys in static destructors
// (the preferences) may run after any destructor of this file.
struct State
{
    std::recursive_mutex mMutex;
    sqlite3* mDb = nullptr;
    std::string mChosenPath; // "" for the default
    int32_t mBusyTimeout = 10000;
    std::unordered_map<const char*, sqlite3_stmt*> mStatements;
    std::unordered_map<uint64_t, OpenKeyRecord> mKeys;
    std::unordered_map<uint64_t, HandleCursors> mCursors; // handles that have enumerated
    uint64_t mSteps = 0;                                  // the engine's steps for our calls
    uint64_t mWrites = 0; // write calls of this process, so that enumerations see them
    uint64_t mNextHandle = kFirstHandle;
    int mBatchDepth = 0;         // batches and snapshots open in the thread that holds the mutex
    bool mReadOnlyBatch = false; // the outermost is a snapshot
    EStatus mBatchFailure = eStatus_Ok;
};

// Set in the child of a fork: the connection it inherited belongs to the parent.
std::atomic<bool> sForked{false};

State& S()
{
    static State* sState = []
    {
        pthread_atfork(nullptr, nullptr, [] { sForked.store(true); });
        return new State;
    }();
    return *sState;
}

// Whether the connection (if any) is this process's own; after a fork it forgets, without closing
// them, the parent's connection, statements and keys.
bool OwnConnection()
{
    if (!sForked.load(std::memory_order_relaxed) || !sForked.exchange(false))
        return true;
    State& s = S();
    s.mDb = nullptr;
    s.mStatements.clear();
    s.mKeys.clear();
    s.mCursors.clear();
    return false;
}

// Trivially destructible: a failure recorded while the program ends (a library global flushing
// its key after the thread's own objects are gone) still has its place.
constexpr size_t kLastErrorSize = 512;
thread_local char tLastError[kLastErrorSize];

void SetLastError(const std::string& inText)
{
    const size_t length = std::min(inText.size(), kLastErrorSize - 1);
    std::memcpy(tLastError, inText.data(), length);
    tLastError[length] = '\0';
}

using Lock = std::lock_guard<std::recursive_mutex>;

std::string DefaultPath()
{
    return Plt_File::GetConsoleHome() + "/Config/registry.db";
}

std::string Folded(std::string_view inName)
{
    std::string f(inName);
    for (char& c : f)
        c = Plt_CodePage::ToUpper(c);
    return f;
}

EStatus MapSqlite(int inCode)
{
    switch (inCode & 0xFF)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return eStatus_Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return eStatus_Corrupt;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return eStatus_AccessDenied;
    default:
        return eStatus_IOFailed;
    }
}

// Records a failure of the database; inside a batch it also fails the batch.
EStatus DbFailure(int inCode, const char* inWhat)
{
    State& s = S();
    EStatus status = MapSqlite(inCode);
    SetLastError(std::string(DescribeStatus(status)) + ": " + inWhat + ": " +
                 (s.mDb ? sqlite3_errmsg(s.mDb) : sqlite3_errstr(inCode)) + " (" +
                 (s.mChosenPath.empty() ? DefaultPath() : s.mChosenPath) + ")");
    if (s.mBatchDepth > 0 && s.mBatchFailure == eStatus_Ok)
        s.mBatchFailure = status;
    return status;
}

EStatus Failure(EStatus inStatus, const std::string& inWhat)
{
    SetLastError(std::string(DescribeStatus(inStatus)) + ": " + inWhat);
    return inStatus;
}

// A cached prepared statement, reset and unbound when the scope ends.
class Statement
{
public:
    explicit Statement(const char* inSql)
    {
        State& s = S();
        auto it = s.mStatements.find(inSql);
        if (it != s.mStatements.end())
            mStmt = it->second;
        else
        {
            mPrepareCode =
                sqlite3_prepare_v3(s.mDb, inSql, -1, SQLITE_PREPARE_PERSISTENT, &mStmt, nullptr);
            if (mPrepareCode == SQLITE_OK)
                s.mStatements.emplace(inSql, mStmt);
            else
                mStmt = nullptr;
        }
    }
    ~Statement()
    {
        if (mStmt)
        {
            S().mSteps +=
                static_cast<uint64_t>(sqlite3_stmt_status(mStmt, SQLITE_STMTSTATUS_VM_STEP, 1));
            sqlite3_reset(mStmt);
            sqlite3_clear_bindings(mStmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int inIndex, int64_t inValue)
    {
        if (mStmt)
            sqlite3_bind_int64(mStmt, inIndex, inValue);
        return *this;
    }
    // A blob, never NULL (an empty blob for no bytes).
    Statement& Bind(int inIndex, const void* inData, size_t inSize)
    {
        static const char kEmpty = 0;
        if (mStmt)
            sqlite3_bind_blob64(mStmt, inIndex, inSize ? inData : &kEmpty, inSize,
                                SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int inIndex, std::string_view inText)
    {
        return Bind(inIndex, inText.data(), inText.size());
    }
    // A blob that outlives this statement's scope: not copied.
    Statement& BindStatic(int inIndex, std::string_view inBytes)
    {
        static const char kEmpty = 0;
        if (mStmt)
            sqlite3_bind_blob64(mStmt, inIndex, inBytes.empty() ? &kEmpty : inBytes.data(),
                                inBytes.size(), SQLITE_STATIC);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code (already recorded).
    int Step(const char* inWhat)
    {
        if (!mStmt)
        {
            DbFailure(mPrepareCode, inWhat);
            return mPrepareCode;
        }
        int rc = sqlite3_step(mStmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            DbFailure(rc, inWhat);
        return rc;
    }
    int StepQuietly() { return mStmt ? sqlite3_step(mStmt) : mPrepareCode; }
    // Runs a statement that returns no row.
    EStatus Run(const char* inWhat)
    {
        int rc = Step(inWhat);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? eStatus_Ok : MapSqlite(rc);
    }

    int64_t Int(int inColumn) const { return sqlite3_column_int64(mStmt, inColumn); }
    std::string_view Blob(int inColumn) const
    {
        const void* p = sqlite3_column_blob(mStmt, inColumn);
        int n = sqlite3_column_bytes(mStmt, inColumn);
        return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n))
                 : std::string_view();
    }

private:
    sqlite3_stmt* mStmt = nullptr;
    int mPrepareCode = SQLITE_OK;
};

// One statement, prepared once per connection.
EStatus Exec(const char* inSql, const char* inWhat)
{
    Statement statement(inSql);
    return statement.Run(inWhat);
}

// Ends a transaction on a path that has already failed or cannot fail in a way that matters.
void ExecQuietly(const char* inSql)
{
    Statement statement(inSql);
    statement.StepQuietly();
}

void CloseDatabase()
{
    State& s = S();
    for (auto& [sql, stmt] : s.mStatements)
        sqlite3_finalize(stmt);
    s.mStatements.clear();
    if (s.mDb)
        sqlite3_close_v2(s.mDb);
    s.mDb = nullptr;
}

EStatus MakeFolders(const std::string& inFile)
{
    for (size_t at = inFile.find('/', 1); at != std::string::npos; at = inFile.find('/', at + 1))
    {
        std::string folder = inFile.substr(0, at);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return Failure(errno == EACCES ? eStatus_AccessDenied : eStatus_IOFailed,
                           "cannot create the folder " + folder + ": " + std::strerror(errno));
    }
    return eStatus_Ok;
}

// The file exists with mode 0600 before SQLite opens it; SQLite gives its journal files the
// mode of the database.
EStatus PrepareFile(const std::string& inPath)
{
    if (EStatus st = MakeFolders(inPath); st != eStatus_Ok)
        return st;
    int fd = open(inPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failure(errno == EACCES ? eStatus_AccessDenied : eStatus_IOFailed,
                       "cannot open " + inPath + ": " + std::strerror(errno));
    struct stat st;
    if (fstat(fd, &st) == 0 && (st.st_mode & 07777) != 0600 && st.st_uid == geteuid())
        fchmod(fd, 0600);
    close(fd);
    return eStatus_Ok;
}

EStatus Configure()
{
    State& s = S();
    sqlite3_extended_result_codes(s.mDb, 1);
    sqlite3_busy_timeout(s.mDb, s.mBusyTimeout);
    {
        Statement mode("PRAGMA journal_mode=WAL");
        int rc = mode.Step("switching to WAL mode");
        if (rc != SQLITE_ROW)
            return MapSqlite(rc);
        if (mode.Blob(0) != "wal")
            return Failure(eStatus_IOFailed, "the registry database refuses WAL mode");
    }
    if (EStatus st = Exec("PRAGMA synchronous=NORMAL", "configuring"); st != eStatus_Ok)
        return st;

    int64_t version;
    {
        Statement v("PRAGMA user_version");
        int rc = v.Step("reading the format");
        if (rc != SQLITE_ROW)
            return MapSqlite(rc);
        version = v.Int(0);
    }
    if (version == kSchemaVersion)
        return eStatus_Ok;
    if (version != 0)
        return Failure(eStatus_Corrupt,
                       "the registry database has format " + std::to_string(version) + ", not " +
                           std::to_string(kSchemaVersion) + " (" + DatabasePath() + ")");
    if (EStatus st = Exec("BEGIN IMMEDIATE", "creating the tables"); st != eStatus_Ok)
        return st;
    int rc = sqlite3_exec(s.mDb, kSchema, nullptr, nullptr, nullptr);
    EStatus st = rc == SQLITE_OK ? eStatus_Ok : DbFailure(rc, "creating the tables");
    if (st == eStatus_Ok)
        st = Exec("COMMIT", "creating the tables");
    if (st != eStatus_Ok)
        ExecQuietly("ROLLBACK");
    return st;
}

// Whether the end of the process closes its connection; a connection opened by a destructor
// that ran after that close is closed by a handler of its own.
std::atomic<bool> sCloseAtExit{false};

// The process ends: its connection closes, so that the last program to close the database
// removes its write-ahead log and the log's index beside it.
void CloseAtExit()
{
    State& s = S();
    Lock lock(s.mMutex);
    sCloseAtExit.store(false);
    if (OwnConnection())
        CloseDatabase();
}

// Opens the database when needed. A connection inherited through fork belongs to the parent:
// it is left alone, not closed.
EStatus Ensure()
{
    State& s = S();
    OwnConnection();
    if (s.mDb)
        return eStatus_Ok;
    if (!sCloseAtExit.exchange(true))
        std::atexit(CloseAtExit);
    std::string path = s.mChosenPath.empty() ? DefaultPath() : s.mChosenPath;
    if (EStatus st = PrepareFile(path); st != eStatus_Ok)
        return st;
    int rc =
        sqlite3_open_v2(path.c_str(), &s.mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    EStatus st = rc == SQLITE_OK ? Configure() : DbFailure(rc, "opening");
    if (st != eStatus_Ok)
        CloseDatabase();
    return st;
}

// Runs inBody as one write transaction, or as part of the open batch.
template <class Body> EStatus WriteTransaction(const char* inWhat, Body&& inBody)
{
    State& s = S();
    Lock lock(s.mMutex);
    if (s.mBatchDepth > 0 && s.mReadOnlyBatch)
        return Failure(eStatus_AccessDenied, "no writes inside a snapshot");
    ++s.mWrites;
    if (s.mBatchDepth > 0)
        return s.mBatchFailure != eStatus_Ok ? s.mBatchFailure : inBody();
    if (EStatus st = Ensure(); st != eStatus_Ok)
        return st;
    if (EStatus st = Exec("BEGIN IMMEDIATE", inWhat); st != eStatus_Ok)
        return st;
    EStatus st = inBody();
    if (st == eStatus_Ok)
        st = Exec("COMMIT", inWhat);
    if (st != eStatus_Ok && !sqlite3_get_autocommit(s.mDb))
        ExecQuietly("ROLLBACK");
    return st;
}

// Runs inBody as one read transaction (one snapshot), or as part of the open batch.
template <class Body> EStatus ReadTransaction(const char* inWhat, Body&& inBody)
{
    State& s = S();
    Lock lock(s.mMutex);
    if (s.mBatchDepth > 0)
        return s.mBatchFailure != eStatus_Ok ? s.mBatchFailure : inBody();
    if (EStatus st = Ensure(); st != eStatus_Ok)
        return st;
    if (EStatus st = Exec("BEGIN", inWhat); st != eStatus_Ok)
        return st;
    EStatus st = inBody();
    if (!sqlite3_get_autocommit(s.mDb))
        ExecQuietly("COMMIT");
    return st;
}

// The open key behind a handle (state lock held).
EStatus Resolve(HKey inKey, OpenKeyRecord& outKey)
{
    if (inKey == kCurrentUser || inKey == kLocalMachine)
    {
        outKey = {inKey == kCurrentUser ? kCurrentUserId : kLocalMachineId, true};
        return eStatus_Ok;
    }
    auto it = S().mKeys.find(static_cast<uint64_t>(inKey));
    if (it == S().mKeys.end())
        return Failure(eStatus_InvalidHandle, "the key is not open");
    outKey = it->second;
    return eStatus_Ok;
}

// The open key behind a handle, refused unless it was opened for writing (state lock held).
EStatus ResolveForWriting(HKey inKey, OpenKeyRecord& outKey)
{
    if (EStatus st = Resolve(inKey, outKey); st != eStatus_Ok)
        return st;
    if (!outKey.mWritable)
        return Failure(eStatus_AccessDenied, "the key is open for reading only");
    return eStatus_Ok;
}

EStatus KeyExists(int64_t inId, bool& outExists)
{
    Statement q("SELECT 1 FROM reg_keys WHERE id = ?1");
    int rc = q.Bind(1, inId).Step("looking up a key");
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return MapSqlite(rc);
    outExists = rc == SQLITE_ROW;
    return eStatus_Ok;
}

// Fails with eStatus_KeyDeleted when the key behind an open handle is gone.
EStatus CheckAlive(int64_t inId)
{
    bool exists = false;
    if (EStatus st = KeyExists(inId, exists); st != eStatus_Ok)
        return st;
    return exists ? eStatus_Ok : Failure(eStatus_KeyDeleted, "the key was deleted");
}

// Resolves the key open behind inKey and runs inBody(its id), in one read transaction.
template <class Body> EStatus ReadKey(const char* inWhat, HKey inKey, Body&& inBody)
{
    return ReadTransaction(inWhat,
                           [&]
                           {
                               OpenKeyRecord key;
                               if (EStatus st = Resolve(inKey, key); st != eStatus_Ok)
                                   return st;
                               return inBody(key.mId);
                           });
}

uint32_t DataVersion()
{
    unsigned int version = 0;
    sqlite3_file_control(S().mDb, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return version;
}

// The two ways to row inIndex of an enumeration of the key ?1, each giving the row's folded name
// first: counting ?2 rows from the start, or the first row after the folded name ?2.
struct EnumQueries
{
    const char* mAtOffset;
    const char* mAfterName;
};

// Hands row inIndex of an enumeration to inTake; past the last row, eStatus_NoMoreItems. An
// enumeration by ascending index seeks from where the handle's previous call stopped, so that
// walking a key of n items costs n seeks, not n * n / 2 rows.
template <class Take>
EStatus ReadNth(HKey inKey, uint32_t inIndex, const char* inWhat, const EnumQueries& inQueries,
                EnumCursor HandleCursors::*inCursor, Take&& inTake)
{
    return ReadKey(inWhat, inKey,
                   [&](int64_t inId)
                   {
                       if (EStatus st = CheckAlive(inId); st != eStatus_Ok)
                           return st;
                       // Read inside the transaction: the version of what this call sees.
                       const uint32_t version = DataVersion();
                       State& s = S();
                       EnumCursor& cursor = s.mCursors[static_cast<uint64_t>(inKey)].*inCursor;
                       const bool follows = cursor.mValid && cursor.mDataVersion == version &&
                                            cursor.mWrites == s.mWrites &&
                                            inIndex == cursor.mIndex + 1;
                       cursor.mValid = false;
                       Statement q(follows ? inQueries.mAfterName : inQueries.mAtOffset);
                       q.Bind(1, inId);
                       if (follows)
                           q.Bind(2, cursor.mFolded);
                       else
                           q.Bind(2, int64_t{inIndex});
                       int rc = q.Step(inWhat);
                       if (rc == SQLITE_DONE)
                           return eStatus_NoMoreItems;
                       if (rc != SQLITE_ROW)
                           return MapSqlite(rc);
                       cursor.mIndex = inIndex;
                       cursor.mDataVersion = version;
                       cursor.mWrites = s.mWrites;
                       cursor.mFolded = q.Blob(0);
                       cursor.mValid = true;
                       inTake(q);
                       return eStatus_Ok;
                   });
}

// The child of inParent named inName (folded match), 0 when there is none.
EStatus FindChild(int64_t inParent, std::string_view inName, int64_t& outId)
{
    std::string folded = Folded(inName);
    Statement q("SELECT id FROM reg_keys WHERE parent = ?1 AND folded = ?2");
    int rc = q.Bind(1, inParent).Bind(2, folded).Step("looking up a key");
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return MapSqlite(rc);
    outId = rc == SQLITE_ROW ? q.Int(0) : 0;
    return eStatus_Ok;
}

EStatus AddChild(int64_t inParent, std::string_view inName, int64_t& outId)
{
    std::string folded = Folded(inName);
    Statement q("INSERT INTO reg_keys (parent, name, folded) VALUES (?1, ?2, ?3)");
    if (EStatus st = q.Bind(1, inParent).Bind(2, inName).Bind(3, folded).Run("creating a key");
        st != eStatus_Ok)
        return st;
    outId = sqlite3_last_insert_rowid(S().mDb);
    return eStatus_Ok;
}

// Splits a key path into its names; a single trailing '\' is allowed.
EStatus SplitPath(std::string_view inPath, std::vector<std::string_view>& outNames)
{
    outNames.clear();
    if (inPath.empty())
        return eStatus_Ok;
    if (inPath.back() == '\\')
        inPath.remove_suffix(1);
    size_t start = 0;
    while (true)
    {
        size_t end = inPath.find('\\', start);
        std::string_view name = inPath.substr(start, end - start);
        if (name.empty() || name.size() > kMaxKeyName || name.find('\0') != name.npos)
            return Failure(eStatus_InvalidParameter, "malformed key path");
        outNames.push_back(name);
        if (end == std::string_view::npos)
            return eStatus_Ok;
        start = end + 1;
    }
}

EStatus CheckValueName(std::string_view inName)
{
    if (inName.size() > kMaxValueName || inName.find('\0') != inName.npos)
        return Failure(eStatus_InvalidParameter, "malformed value name");
    return eStatus_Ok;
}

HKey NewHandle(int64_t inId, bool inWritable)
{
    State& s = S();
    uint64_t handle = s.mNextHandle++;
    s.mKeys.emplace(handle, OpenKeyRecord{inId, inWritable});
    return HKey{handle};
}

// Follows a path below an open key to the id of its last key, creating the missing keys when
// asked; outCreated tells whether the last key was created.
EStatus Walk(HKey inRoot, std::string_view inPath, bool inCreate, int64_t& outId, bool& outCreated)
{
    OpenKeyRecord root;
    std::vector<std::string_view> names;
    if (EStatus st = Resolve(inRoot, root); st != eStatus_Ok)
        return st;
    if (EStatus st = SplitPath(inPath, names); st != eStatus_Ok)
        return st;
    if (EStatus st = CheckAlive(root.mId); st != eStatus_Ok)
        return st;
    outId = root.mId;
    outCreated = false;
    for (std::string_view name : names)
    {
        int64_t child = 0;
        if (EStatus st = FindChild(outId, name, child); st != eStatus_Ok)
            return st;
        outCreated = child == 0;
        if (outCreated && !inCreate)
            return Failure(eStatus_NotFound, "no such key");
        if (outCreated)
        {
            if (EStatus st = AddChild(outId, name, child); st != eStatus_Ok)
                return st;
        }
        outId = child;
    }
    return eStatus_Ok;
}

// The id of an existing sub-key (not the key itself) of an open key.
EStatus FindSubKey(HKey inKey, std::string_view inSubKey, int64_t& outId)
{
    if (inSubKey.empty() || inSubKey == "\\")
        return Failure(eStatus_InvalidParameter, "no sub-key named");
    bool created;
    return Walk(inKey, inSubKey, false, outId, created);
}

EStatus OpenHandle(HKey inRoot, std::string_view inPath, bool inWritable, bool inCreate,
                   HKey& outKey, bool* outCreated)
{
    outKey = kNoKey;
    int64_t id = 0;
    bool created = false;
    // A key that exists is opened without the database's write lock, so opening it never waits
    // for another program's write; the lock is taken only to create what is missing.
    EStatus st =
        ReadTransaction("opening a key", [&] { return Walk(inRoot, inPath, false, id, created); });
    if (st == eStatus_NotFound && inCreate)
        st = WriteTransaction("creating a key",
                              [&] { return Walk(inRoot, inPath, true, id, created); });
    if (st == eStatus_Ok)
    {
        Lock lock(S().mMutex);
        outKey = NewHandle(id, inWritable);
    }
    if (outCreated)
        *outCreated = st == eStatus_Ok && created;
    return st;
}

EStatus DeleteOneKey(int64_t inId)
{
    Statement values("DELETE FROM reg_values WHERE key_id = ?1");
    if (EStatus st = values.Bind(1, inId).Run("deleting a key"); st != eStatus_Ok)
        return st;
    Statement key("DELETE FROM reg_keys WHERE id = ?1");
    return key.Bind(1, inId).Run("deleting a key");
}
} // namespace

EStatus CreateKey(HKey inRoot, std::string_view inPath, bool inWritable, HKey& outKey,
                  bool* outCreated)
{
    return OpenHandle(inRoot, inPath, inWritable, true, outKey, outCreated);
}

EStatus OpenKey(HKey inRoot, std::string_view inPath, bool inWritable, HKey& outKey)
{
    return OpenHandle(inRoot, inPath, inWritable, false, outKey, nullptr);
}

EStatus CloseKey(HKey inKey)
{
    if (inKey == kCurrentUser || inKey == kLocalMachine)
        return eStatus_Ok;
    Lock lock(S().mMutex);
    if (S().mKeys.erase(static_cast<uint64_t>(inKey)) == 0)
        return Failure(eStatus_InvalidHandle, "the key is not open");
    S().mCursors.erase(static_cast<uint64_t>(inKey));
    return eStatus_Ok;
}

EStatus FlushKey(HKey inKey)
{
    State& s = S();
    Lock lock(s.mMutex);
    OpenKeyRecord key;
    if (EStatus st = Resolve(inKey, key); st != eStatus_Ok)
        return st;
    // A closed connection (the program's end closed it before a global flushed its key) was
    // checkpointed when it closed: opening it again would only make the database anew, even in a
    // home that is gone.
    if (!OwnConnection() || !s.mDb)
        return eStatus_Ok;
    if (s.mBatchDepth > 0)
        return eStatus_Ok; // the batch's commit makes it durable
    int rc = sqlite3_wal_checkpoint_v2(s.mDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return rc == SQLITE_OK ? eStatus_Ok : DbFailure(rc, "flushing");
}

EStatus DeleteKey(HKey inKey, std::string_view inSubKey)
{
    return WriteTransaction("deleting a key",
                            [&]
                            {
                                int64_t id = 0;
                                if (EStatus st = FindSubKey(inKey, inSubKey, id); st != eStatus_Ok)
                                    return st;
                                Statement children(
                                    "SELECT 1 FROM reg_keys WHERE parent = ?1 LIMIT 1");
                                int rc = children.Bind(1, id).Step("deleting a key");
                                if (rc == SQLITE_ROW)
                                    return Failure(eStatus_HasSubKeys, "the key has sub-keys");
                                if (rc != SQLITE_DONE)
                                    return MapSqlite(rc);
                                return DeleteOneKey(id);
                            });
}

EStatus DeleteKeyTree(HKey inKey, std::string_view inSubKey)
{
    return WriteTransaction("deleting a key tree",
                            [&]
                            {
                                OpenKeyRecord key;
                                if (EStatus st = ResolveForWriting(inKey, key); st != eStatus_Ok)
                                    return st;
                                int64_t id = 0;
                                if (EStatus st = FindSubKey(inKey, inSubKey, id); st != eStatus_Ok)
                                    return st;
                                // Deepest keys first, so that no key is ever left without its
                                // parent.
                                std::vector<int64_t> tree{id};
                                for (size_t i = 0; i < tree.size(); ++i)
                                {
                                    Statement children("SELECT id FROM reg_keys WHERE parent = ?1");
                                    children.Bind(1, tree[i]);
                                    int rc;
                                    while ((rc = children.Step("deleting a key tree")) ==
                                           SQLITE_ROW)
                                        tree.push_back(children.Int(0));
                                    if (rc != SQLITE_DONE)
                                        return MapSqlite(rc);
                                }
                                for (auto it = tree.rbegin(); it != tree.rend(); ++it)
                                    if (EStatus st = DeleteOneKey(*it); st != eStatus_Ok)
                                        return st;
                                return eStatus_Ok;
                            });
}

EStatus EnumKey(HKey inKey, uint32_t inIndex, std::string& outName)
{
    static const EnumQueries kQueries = {
        "SELECT folded, name FROM reg_keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2",
        "SELECT folded, name FROM reg_keys WHERE parent = ?1 AND folded > ?2 ORDER BY folded "
        "LIMIT 1"};
    return ReadNth(inKey, inIndex, "enumerating keys", kQueries, &HandleCursors::mKeys,
                   [&](const Statement& inRow) { outName = inRow.Blob(1); });
}

EStatus EnumValue(HKey inKey, uint32_t inIndex, std::string& outName, uint32_t& outType,
                  std::vector<uint8_t>& outData)
{
    static const EnumQueries kQueries = {
        "SELECT folded, name, type, data FROM reg_values WHERE key_id = ?1 ORDER BY folded "
        "LIMIT 1 OFFSET ?2",
        "SELECT folded, name, type, data FROM reg_values WHERE key_id = ?1 AND folded > ?2 "
        "ORDER BY folded LIMIT 1"};
    return ReadNth(inKey, inIndex, "enumerating values", kQueries, &HandleCursors::mValues,
                   [&](const Statement& inRow)
                   {
                       outName = inRow.Blob(1);
                       outType = static_cast<uint32_t>(inRow.Int(2));
                       std::string_view data = inRow.Blob(3);
                       outData.assign(data.begin(), data.end());
                   });
}

EStatus SetValue(HKey inKey, std::string_view inName, uint32_t inType, const void* inData,
                 uint32_t inSize)
{
    if (!inData && inSize)
        return Failure(eStatus_InvalidParameter, "no data");
    return WriteTransaction(
        "writing a value",
        [&]
        {
            OpenKeyRecord key;
            if (EStatus st = ResolveForWriting(inKey, key); st != eStatus_Ok)
                return st;
            if (EStatus st = CheckValueName(inName); st != eStatus_Ok)
                return st;
            if (EStatus st = CheckAlive(key.mId); st != eStatus_Ok)
                return st;
            std::string folded = Folded(inName);
            Statement q("INSERT INTO reg_values (key_id, name, folded, type, data) "
                        "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key_id, folded) DO UPDATE SET "
                        "type = excluded.type, data = excluded.data");
            return q.Bind(1, key.mId)
                .Bind(2, inName)
                .Bind(3, folded)
                .Bind(4, int64_t{inType})
                .Bind(5, inData, inSize)
                .Run("writing a value");
        });
}

namespace
{
// Finds a value and hands its type and bytes to inTake. One statement in autocommit: a read
// transaction of its own, the cheapest consistent read. Only a missing value takes a second look,
// to tell a deleted key from a missing value (key ids are never reused, so a value found belongs
// to a live key).
template <class Take> EStatus FindValue(HKey inKey, std::string_view inName, Take&& inTake)
{
    State& s = S();
    Lock lock(s.mMutex);
    if (s.mBatchDepth > 0 && s.mBatchFailure != eStatus_Ok)
        return s.mBatchFailure;
    if (EStatus st = Ensure(); st != eStatus_Ok)
        return st;
    OpenKeyRecord key;
    if (EStatus st = Resolve(inKey, key); st != eStatus_Ok)
        return st;
    if (EStatus st = CheckValueName(inName); st != eStatus_Ok)
        return st;
    const std::string folded = Folded(inName);
    int rc;
    {
        Statement q("SELECT type, data FROM reg_values WHERE key_id = ?1 AND folded = ?2");
        rc = q.Bind(1, key.mId).BindStatic(2, folded).Step("reading a value");
        if (rc == SQLITE_ROW)
            return inTake(static_cast<uint32_t>(q.Int(0)), q.Blob(1));
    }
    if (rc != SQLITE_DONE)
        return MapSqlite(rc);
    if (EStatus st = CheckAlive(key.mId); st != eStatus_Ok)
        return st;
    return Failure(eStatus_NotFound, "no such value");
}
} // namespace

EStatus QueryValue(HKey inKey, std::string_view inName, uint32_t* outType, void* outData,
                   uint32_t* inOutSize)
{
    if (outData && !inOutSize)
        return Failure(eStatus_InvalidParameter, "no buffer size");
    return FindValue(inKey, inName,
                     [&](uint32_t inType, std::string_view inBytes)
                     {
                         if (outType)
                             *outType = inType;
                         uint32_t room = inOutSize ? *inOutSize : 0;
                         if (inOutSize)
                             *inOutSize = static_cast<uint32_t>(inBytes.size());
                         if (!outData)
                             return eStatus_Ok;
                         if (room < inBytes.size())
                             return eStatus_MoreData;
                         if (!inBytes.empty())
                             std::memcpy(outData, inBytes.data(), inBytes.size());
                         return eStatus_Ok;
                     });
}

EStatus QueryValue(HKey inKey, std::string_view inName, uint32_t& outType,
                   std::vector<uint8_t>& outData)
{
    return FindValue(inKey, inName,
                     [&](uint32_t inType, std::string_view inBytes)
                     {
                         outType = inType;
                         outData.assign(inBytes.begin(), inBytes.end());
                         return eStatus_Ok;
                     });
}

EStatus DeleteValue(HKey inKey, std::string_view inName)
{
    return WriteTransaction(
        "deleting a value",
        [&]
        {
            OpenKeyRecord key;
            if (EStatus st = ResolveForWriting(inKey, key); st != eStatus_Ok)
                return st;
            if (EStatus st = CheckValueName(inName); st != eStatus_Ok)
                return st;
            std::string folded = Folded(inName);
            Statement q("DELETE FROM reg_values WHERE key_id = ?1 AND folded = ?2");
            if (EStatus st = q.Bind(1, key.mId).Bind(2, folded).Run("deleting a value");
                st != eStatus_Ok)
                return st;
            if (sqlite3_changes(S().mDb) > 0)
                return eStatus_Ok;
            if (EStatus st = CheckAlive(key.mId); st != eStatus_Ok)
                return st;
            return Failure(eStatus_NotFound, "no such value");
        });
}

Batch::Batch() : mStatus(eStatus_Ok), mOpen(false)
{
    State& s = S();
    s.mMutex.lock();
    if (s.mBatchDepth > 0 && s.mReadOnlyBatch)
        mStatus = Failure(eStatus_AccessDenied, "no batch inside a snapshot");
    else if (s.mBatchDepth > 0)
    {
        // A batch inside a batch is part of the outer one.
        ++s.mBatchDepth;
        mOpen = true;
        return;
    }
    else
        mStatus = Ensure();
    if (mStatus == eStatus_Ok)
        mStatus = Exec("BEGIN IMMEDIATE", "starting a batch");
    if (mStatus != eStatus_Ok)
    {
        s.mMutex.unlock();
        return;
    }
    s.mBatchDepth = 1;
    s.mReadOnlyBatch = false;
    s.mBatchFailure = eStatus_Ok;
    mOpen = true;
}

Batch::~Batch()
{
    if (!mOpen)
        return;
    State& s = S();
    if (--s.mBatchDepth == 0)
    {
        if (!sqlite3_get_autocommit(s.mDb))
            ExecQuietly("ROLLBACK");
    }
    else if (s.mBatchFailure == eStatus_Ok)
        s.mBatchFailure = eStatus_IOFailed; // an inner batch given up fails the outer one
    s.mMutex.unlock();
}

EStatus Batch::Commit()
{
    if (!mOpen)
        return mStatus;
    State& s = S();
    mOpen = false;
    if (--s.mBatchDepth > 0)
    {
        s.mMutex.unlock();
        return mStatus = s.mBatchFailure;
    }
    mStatus = s.mBatchFailure;
    if (mStatus == eStatus_Ok)
        mStatus = Exec("COMMIT", "committing a batch");
    if (mStatus != eStatus_Ok && !sqlite3_get_autocommit(s.mDb))
        ExecQuietly("ROLLBACK");
    s.mMutex.unlock();
    return mStatus;
}

Snapshot::Snapshot() : mStatus(eStatus_Ok), mOpen(false)
{
    State& s = S();
    s.mMutex.lock();
    if (s.mBatchDepth == 0)
    {
        // BEGIN alone takes no snapshot; the first read does, so one is made here.
        mStatus = Ensure();
        if (mStatus == eStatus_Ok)
            mStatus = Exec("BEGIN", "starting a snapshot");
        if (mStatus == eStatus_Ok)
            mStatus = Exec("SELECT 1 FROM reg_keys LIMIT 1", "starting a snapshot");
        if (mStatus != eStatus_Ok)
        {
            if (s.mDb && !sqlite3_get_autocommit(s.mDb))
                ExecQuietly("ROLLBACK");
            s.mMutex.unlock();
            return;
        }
        s.mReadOnlyBatch = true;
        s.mBatchFailure = eStatus_Ok;
    }
    ++s.mBatchDepth;
    mOpen = true;
}

Snapshot::~Snapshot()
{
    if (!mOpen)
        return;
    State& s = S();
    if (--s.mBatchDepth == 0 && !sqlite3_get_autocommit(s.mDb))
        ExecQuietly("COMMIT");
    s.mMutex.unlock();
}

const char* DescribeStatus(EStatus inStatus)
{
    switch (inStatus)
    {
    case eStatus_Ok:
        return "success";
    case eStatus_NotFound:
        return "not found";
    case eStatus_AccessDenied:
        return "access denied";
    case eStatus_InvalidHandle:
        return "invalid key handle";
    case eStatus_InvalidParameter:
        return "invalid parameter";
    case eStatus_Busy:
        return "the registry database is locked by another program";
    case eStatus_MoreData:
        return "more data is available";
    case eStatus_NoMoreItems:
        return "no more items";
    case eStatus_Corrupt:
        return "the registry database is damaged";
    case eStatus_IOFailed:
        return "the registry database could not be read or written";
    case eStatus_KeyDeleted:
        return "the key has been deleted";
    case eStatus_HasSubKeys:
        return "the key has sub-keys";
    }
    return "unknown registry error";
}

std::string LastErrorDetail()
{
    return std::string(tLastError);
}

uint64_t EngineSteps()
{
    Lock lock(S().mMutex);
    return S().mSteps;
}

std::string DatabasePath()
{
    Lock lock(S().mMutex);
    return S().mChosenPath.empty() ? DefaultPath() : S().mChosenPath;
}

void UseDatabase(const std::string& inPath)
{
    State& s = S();
    Lock lock(s.mMutex);
    if (OwnConnection())
        CloseDatabase();
    s.mDb = nullptr;
    s.mStatements.clear();
    s.mKeys.clear();
    s.mCursors.clear();
    s.mChosenPath = inPath;
}

void SetBusyTimeout(int32_t inMilliseconds)
{
    State& s = S();
    Lock lock(s.mMutex);
    s.mBusyTimeout = inMilliseconds;
    if (OwnConnection() && s.mDb)
        sqlite3_busy_timeout(s.mDb, inMilliseconds);
}
} // namespace Plt_Registry
