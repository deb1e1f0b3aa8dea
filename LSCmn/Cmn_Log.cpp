#include "LSCmn/Cmn_Log.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CodePage.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Handle.h"
#include "LSCmn/Cmn_IniFile.h"
#include "LSCmn/Cmn_LibraryStartup.h"
#include "LSCmn/Cmn_RepeatCounter.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_TestMode.h"
#include "LSCmn/Cmn_Thread.h"
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Platform/Plt_Diagnostics.h"
#include "Platform/Plt_File.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

bool Cmn_Log::TraceInTerminal = true;
int32_t Cmn_Log::CurrentRunNumber = 1;
uint32_t Cmn_Log::MaxFileSize = 0;
Cmn_String Cmn_Log::LogFileSuffix;
const char* const Cmn_Log::kFailureTag = "REPORT >>>";

namespace
{
// Every trace is formatted on the stack into this many bytes.
constexpr size_t cBufferSize = 2048;
// A note that replaces the end of a text that did not fit ends with its NUL at this index.
constexpr size_t cNoteEnd = 2045;

const char cLineNote[] = "...\n(The previous line was truncated because it was too long!)\n";
static_assert(sizeof cLineNote - 1 == 63);
const char cMessageNote[] = "...\n(This message was truncated because it was too long!)";
static_assert(sizeof cMessageNote - 1 == 57);
const char cRewindNote[] = "\r\n***** REWINDING! *****\r\n";
const char cBanner[] = "\r\n\r\n************************\r\n*  LOG FILE TRUNCATED  *\r\n"
                       "************************\r\n\r\n";

const char* const cSettingsSection = "Log Files Settings";
const char* const cCurrentRunKey = "Current_Run_Number";
const char* const cMaximumRunKey = "Maximum_Run_Number";
const char* const cMaxFileSizeKey = "Max_Log_File_Size_KB";
const char* const cMaxSubRunKey = "Max_Sub_Run_Count";

// How far the search for a free sub-run number may go past "Max_Sub_Run_Count" when no file can be
// created or overwritten (a read-only log folder): then the process keeps no log file.
constexpr int32_t cSubRunSearchLimit = 100;

struct Cmn_LogWriter
{
    // Covers the size check, the rewind and the writes of one line.
    Cmn_Benaphore mWriteLock;
    // Makes the opening of the file once per process; later traces wait for it.
    Cmn_Benaphore mOpenLock;
    std::atomic<bool> mOpenPending{true};
    // Set once the file, its path and the maximum size are known.
    std::atomic<bool> mFileOpen{false};
    Cmn_Handle mFile;
    Cmn_String mPath;
    // The file position of the next write.
    uint32_t mBytesWritten = 0;
    // The smallest maximum size, and the tail through which a rewound file cycles.
    std::atomic<uint32_t> mRewindSpan{524288};
    std::atomic<bool> mTimeStamps{true};
};

// Never destroyed: traces may come from other statics' destructors, and the file stays open
// until the process ends.
Cmn_LogWriter& Writer()
{
    static Cmn_LogWriter* sWriter = new Cmn_LogWriter;
    return *sWriter;
}

// The installed trace sink. A program installs it while it traces from other threads, so it is
// taken under a lock and sent to outside it (a sink may trace itself).
class Cmn_TraceSinkHolder
{
public:
    boost::shared_ptr<BaseStrategyTraceSender> Get()
    {
        Cmn_BenaphoreLocker lock(&mLock);
        return mSink;
    }
    void Set(const boost::shared_ptr<BaseStrategyTraceSender>& inSink)
    {
        boost::shared_ptr<BaseStrategyTraceSender> previous;
        Cmn_BenaphoreLocker lock(&mLock);
        previous.swap(mSink);
        mSink = inSink;
    }

private:
    Cmn_Benaphore mLock;
    boost::shared_ptr<BaseStrategyTraceSender> mSink;
};
Cmn_LibraryGlobal<Cmn_TraceSinkHolder, eCmn_LibraryGlobal_TraceSink>
    sTraceSink Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_TraceSink);

// The folder finder's log folder, created when missing. Before the program has set up its
// folders (and while it does: a trace may come from inside Init), the console home's "Logs"
// folder: the finder's would be relative to whatever the working folder is.
Cmn_String LogFolder()
{
    Cmn_FolderFinder* finder = Cmn_FolderFinder::Get();
    Cmn_String folder;
    if (!finder->IsInitialized())
    {
        folder = Cmn_FolderFinder::GetHomeFolder() + "Logs/";
        return Cmn_FS::CreateFolder(folder, false) ? folder : Cmn_String();
    }
    return finder->FindFolder(folder, eCmn_Folder_Log, true) ? folder : Cmn_String();
}

// A key of the options file: at most 63 characters; missing or empty gives the default.
int32_t ReadOption(const char* inKey, int32_t inDefault)
{
    Cmn_String text =
        Cmn_IniFile::GetString(Cmn_Log::GetOptionsFilePath(), cSettingsSection, inKey, "");
    if (text.GetLength() > 63)
        text = text.Begin(63);
    return text.IsEmpty() ? inDefault : Cmn_String::AsInt32(text);
}

void WriteOption(const char* inKey, int32_t inValue)
{
    Cmn_IniFile::WriteString(Cmn_Log::GetOptionsFilePath(), cSettingsSection, inKey,
                             Cmn_String(inValue));
}

uint64_t AsNumber(const Plt_File::FileTime& inTime)
{
    return (static_cast<uint64_t>(inTime.mHighDateTime) << 32) | inTime.mLowDateTime;
}

// Finds this process's log file: the first free sub-run number, else the oldest file overwritten.
bool CreateLogFile(const Cmn_String& inFolder, const Cmn_String& inProgram, Cmn_Handle& outFile,
                   Cmn_String& outPath)
{
    const uint32_t cAccess = Plt_File::cGenericWrite, cShare = Plt_File::cShareRead;
    int32_t maxSubRuns = 0;
    bool searchedOnce = false;
    Cmn_String oldestPath;
    uint64_t oldestTime = UINT64_MAX;
    for (int32_t subRun = 1; !searchedOnce || subRun <= maxSubRuns + cSubRunSearchLimit; ++subRun)
    {
        if (searchedOnce && subRun > maxSubRuns && !oldestPath.IsEmpty())
        {
            if (outFile.Create(oldestPath, cAccess, cShare, Plt_File::cCreateAlways,
                               Plt_File::cAttributeNormal))
            {
                outPath = oldestPath;
                return true;
            }
            Cmn_Assert::FailedVerify("logFile.Create(oldestPath, GENERIC_WRITE, FILE_SHARE_READ, "
                                     "CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL)",
                                     __FILE__, __LINE__);
            oldestPath.Clear();
        }

        Cmn_String path;
        path.Printf("%sRun #%d %s - %02d.log", inFolder.c_str(), Cmn_Log::CurrentRunNumber,
                    inProgram.c_str(), subRun);
        if (outFile.Create(path, cAccess, cShare, Plt_File::cCreateNew, Plt_File::cAttributeNormal))
        {
            outPath = path;
            return true;
        }
        Plt_File::FileTime modified;
        // Above the maximum only new files are taken: an overwrite there has failed already.
        if (subRun <= std::max(maxSubRuns, 1) && Cmn_FS::GetLastModificationTime(path, modified) &&
            AsNumber(modified) < oldestTime)
        {
            oldestTime = AsNumber(modified);
            oldestPath = path;
        }
        if (!searchedOnce)
        {
            searchedOnce = true;
            maxSubRuns = ReadOption(cMaxSubRunKey, 20);
            if (maxSubRuns < 1)
                maxSubRuns = 2;
        }
    }
    return false;
}

// Set while this thread opens the file: a trace made on the way (a failure report of the file
// layer) skips the file instead of opening it again.
thread_local bool tOpening = false;

void OpenLogFile(Cmn_LogWriter& inOut)
{
    Cmn_BenaphoreLocker lock(&inOut.mOpenLock);
    tOpening = true;
    struct Done
    {
        ~Done() { tOpening = false; }
    } done;
    if (!inOut.mOpenPending.load())
        return;
    Cmn_String folder = LogFolder();
    if (folder.IsEmpty())
        return;
    inOut.mOpenPending.store(false);

    Cmn_String program(Cmn_ModuleName());
    if (!Cmn_Log::LogFileSuffix.IsEmpty())
        program += Cmn_String("-") + Cmn_Log::LogFileSuffix;
    Cmn_Log::CurrentRunNumber = ReadOption(cCurrentRunKey, 1);
    if (!CreateLogFile(folder, program, inOut.mFile, inOut.mPath))
        return;

    uint32_t rewindSpan = inOut.mRewindSpan.load();
    int64_t maxSize = static_cast<int64_t>(ReadOption(cMaxFileSizeKey, rewindSpan / 512)) * 1024;
    Cmn_Log::MaxFileSize = maxSize < rewindSpan   ? rewindSpan
                           : maxSize > UINT32_MAX ? UINT32_MAX
                                                  : static_cast<uint32_t>(maxSize);
    inOut.mBytesWritten = 0;
    inOut.mFileOpen.store(true, std::memory_order_release);
}

void WriteCounted(Cmn_LogWriter& inOut, const char* inData, size_t inLength)
{
    uint32_t written = 0;
    if (inOut.mFile.Write(inData, static_cast<uint32_t>(inLength), written))
        inOut.mBytesWritten += written;
}

// Keeps the file's beginning and cycles its newest lines through the last rewind span.
void Rewind(Cmn_LogWriter& inOut)
{
    uint32_t ignored = 0;
    inOut.mFile.Write(cRewindNote, sizeof cRewindNote - 1, ignored);
    inOut.mFile.SetEndOfFile();
    // A later NewRun of this process may have widened the span beyond the maximum.
    uint32_t rewindSpan = inOut.mRewindSpan.load();
    uint32_t position = Cmn_Log::MaxFileSize > rewindSpan ? Cmn_Log::MaxFileSize - rewindSpan : 0;
    inOut.mFile.SetFilePointer(position, Plt_File::cFileBegin);
    inOut.mBytesWritten = position;
    WriteCounted(inOut, cBanner, sizeof cBanner - 1);
}

// Writes the text with each line feed as CR/LF, in one write: a trace of several lines costs no
// more calls than one of a single line.
void WriteConverted(Cmn_LogWriter& inOut, const char* inLine, size_t inLength)
{
    // A line holds less than cBufferSize characters, so it converts into twice that at most.
    char converted[2 * cBufferSize];
    size_t used = 0;
    for (size_t i = 0; i < inLength; ++i)
    {
        if (inLine[i] == '\n')
            converted[used++] = '\r';
        converted[used++] = inLine[i];
    }
    WriteCounted(inOut, converted, used);
}

// One formatted line (NUL-terminated, at most cBufferSize - 1 characters) to every output.
void WriteLine(const char* inLine)
{
    size_t length = std::strlen(inLine);
    Cmn_LogWriter& writer = Writer();
    if (Cmn_Log::TraceInTerminal)
        Plt_WriteDebugOutput(inLine, length);
    if (writer.mOpenPending.load() && !tOpening)
        OpenLogFile(writer);
    if (writer.mFileOpen.load(std::memory_order_acquire))
    {
        Cmn_BenaphoreLocker lock(&writer.mWriteLock);
        if (writer.mBytesWritten > Cmn_Log::MaxFileSize)
            Rewind(writer);
        WriteConverted(writer, inLine, length);
    }
    // A console that fails once is asked again.
    if (Cmn_Log::TraceInTerminal && !Plt_WriteConsole(inLine, length))
        Plt_WriteConsole(inLine, length);
}

void WriteTrace(const char* inFormat, va_list inArguments)
{
    char buffer[cBufferSize];
    size_t used = 0;
    if (Writer().mTimeStamps.load())
    {
        uint64_t now = Cmn_Time::GetInMilliseconds();
        used = static_cast<size_t>(std::snprintf(buffer, cBufferSize, "%llu.%03llu ",
                                                 static_cast<unsigned long long>(now / 1000),
                                                 static_cast<unsigned long long>(now % 1000)));
    }
    int text = std::vsnprintf(buffer + used, cBufferSize - used, inFormat, inArguments);
    if (text < 0)
        buffer[used] = 0;
    else if (used + static_cast<size_t>(text) >= cBufferSize)
        std::memcpy(buffer + cNoteEnd - (sizeof cLineNote - 1), cLineNote, sizeof cLineNote);
    WriteLine(buffer);
}

// Formats a report's message: cut with a note when too long, else without trailing line feeds.
void FormatMessage(char (&outMessage)[cBufferSize], const char* inFormat, va_list inArguments)
{
    int length = std::vsnprintf(outMessage, cBufferSize, inFormat, inArguments);
    if (length < 0)
        outMessage[0] = 0;
    else if (static_cast<size_t>(length) >= cBufferSize)
        std::memcpy(outMessage + cNoteEnd - (sizeof cMessageNote - 1), cMessageNote,
                    sizeof cMessageNote);
    else
        while (length > 0 && outMessage[length - 1] == '\n')
            outMessage[--length] = 0;
}

Cmn_String ReportDate()
{
    return Cmn_Time::GetAsString("MMM d yyyy", "H:mm:ss", " @ ");
}

void FailureReport(const char* inType, const char* inFormat, va_list inArguments)
{
    char message[cBufferSize];
    FormatMessage(message, inFormat, inArguments);
    Cmn_String date = ReportDate();
    // The preference as it stands now: a test driver may switch automation on while we run.
    boost::shared_ptr<BaseStrategyTraceSender> sink = sTraceSink.Get();
    if (Cmn_ReadTestModePreference() == 5 && sink)
    {
        std::string text = std::string(inType) + " | " + date.c_str() + "|" + message;
        sink->Send(text.c_str());
    }
    Cmn_Trace("%s %s! %s %s\n", Cmn_Log::kFailureTag, inType, date.c_str(), message);
}

// Deletes the files (not folders) of the folder that match "Run #<run> *.log": the log files of
// that run number from an earlier cycle. The blank behind the number keeps run 1 from matching
// run 10.
void DeleteRunFiles(const Cmn_String& inFolder, int32_t inRun)
{
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "Run #%d ", inRun);
    const size_t prefixLength = std::strlen(prefix);
    std::vector<Plt_File::FolderEntry> entries;
    std::string systemFolder =
        Cmn_CodePage::ToUTF8(inFolder, static_cast<size_t>(inFolder.GetLength()));
    if (inFolder.IsEmpty() || !Plt_File::ListFolder(systemFolder.c_str(), entries))
        return;
    for (const Plt_File::FolderEntry& entry : entries)
    {
        std::string name = Cmn_CodePage::FromUTF8(entry.mName.c_str(), entry.mName.size());
        if (!Cmn_FS::IsFolder(entry.mAttributes) && name.size() >= prefixLength + 4 &&
            Cmn_CodePage::CompareNoCaseN(name.c_str(), prefix, prefixLength) == 0 &&
            Cmn_CodePage::CompareNoCase(name.c_str() + name.size() - 4, ".log") == 0)
            Cmn_FS::Delete(inFolder + name.c_str(), entry.mAttributes);
    }
}

const char* FailureTypeText(EFailureType inType)
{
    switch (inType)
    {
    case eFailureType_FailedAssert:
        return "Failed Assert";
    case eFailureType_FailedDebugAssert:
        return "Failed Debug Assert";
    case eFailureType_FailedVerify:
        return "Failed Verify";
    default:
        return "Failure";
    }
}

// The repeat records of the filtered warnings, by site and by site and message.
struct Cmn_MessageLocation
{
    const char* mFile;
    int mLine;
    Cmn_String mMessage;

    bool operator<(const Cmn_MessageLocation& inOther) const
    {
        auto file = reinterpret_cast<uintptr_t>(mFile);
        auto otherFile = reinterpret_cast<uintptr_t>(inOther.mFile);
        if (file != otherFile)
            return file < otherFile;
        if (mLine != inOther.mLine)
            return mLine < inOther.mLine;
        return mMessage < inOther.mMessage;
    }
};

template <class TKey> struct Cmn_WarningRecords
{
    Cmn_Benaphore mLock;
    std::map<TKey, Cmn_RepeatCounter> mRecords;
};
Cmn_LibraryGlobal<Cmn_WarningRecords<Cmn_LocationFilteredWarning>,
                  eCmn_LibraryGlobal_LocationWarnings>
    sLocationWarnings Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_LocationWarnings);
Cmn_LibraryGlobal<Cmn_WarningRecords<Cmn_MessageLocation>, eCmn_LibraryGlobal_MessageWarnings>
    sMessageWarnings Cmn_LIBRARY_GLOBAL(eCmn_LibraryGlobal_MessageWarnings);
} // namespace

void Cmn_Trace(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    WriteTrace(inFormat, arguments);
    va_end(arguments);
}

void Cmn_TestTrace(const char* inFormat, ...)
{
    if (!Cmn_InTestMode())
        return;
    va_list arguments;
    va_start(arguments, inFormat);
    WriteTrace(inFormat, arguments);
    va_end(arguments);
}

void Cmn_TraceFailure(EFailureType inType, const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    FailureReport(FailureTypeText(inType), inFormat, arguments);
    va_end(arguments);
}

void Cmn_Warning(const char* inFormat, ...)
{
    va_list arguments;
    va_start(arguments, inFormat);
    FailureReport("Warning", inFormat, arguments);
    va_end(arguments);
}

void Cmn_LocationFilteredWarning::Warn(const char* inFormat, ...)
{
    Cmn_BenaphoreLocker lock(&sLocationWarnings.mLock);
    if (!sLocationWarnings.mRecords[*this].ShouldReport(Cmn_Time::GetInMilliseconds()))
        return;
    va_list arguments;
    va_start(arguments, inFormat);
    FailureReport("Warning", inFormat, arguments);
    va_end(arguments);
}

bool Cmn_LocationFilteredWarning::operator<(const Cmn_LocationFilteredWarning& inOther) const
{
    auto file = reinterpret_cast<uintptr_t>(mFile);
    auto otherFile = reinterpret_cast<uintptr_t>(inOther.mFile);
    if (file != otherFile)
        return file < otherFile;
    return mLine < inOther.mLine;
}

void Cmn_LocationAndMessageFilteredWarning::Warn(const char* inFormat, ...)
{
    char message[cBufferSize];
    va_list arguments;
    va_start(arguments, inFormat);
    FormatMessage(message, inFormat, arguments);
    va_end(arguments);

    Cmn_BenaphoreLocker lock(&sMessageWarnings.mLock);
    Cmn_MessageLocation location{mFile, mLine, Cmn_String(message)};
    if (sMessageWarnings.mRecords[location].ShouldReport(Cmn_Time::GetInMilliseconds()))
        Cmn_Trace("%s Warning! %s %s\n", Cmn_Log::kFailureTag, ReportDate().c_str(), message);
}

void Cmn_Log::NewRun(int32_t inMaximumRuns, int32_t inMaximumFileSizeKB)
{
    Writer().mRewindSpan.store(static_cast<uint32_t>(inMaximumFileSizeKB) * 512);
    // Without a log folder there are no options and no old files to delete.
    if (GetOptionsFilePath().IsEmpty())
        return;
    if (!Cmn_FS::Exists(GetOptionsFilePath()))
    {
        WriteOption(cCurrentRunKey, 0);
        WriteOption(cMaximumRunKey, inMaximumRuns);
        WriteOption(cMaxFileSizeKey, inMaximumFileSizeKB);
        WriteOption(cMaxSubRunKey, 20);
    }
    int32_t maximum = std::max(ReadOption(cMaximumRunKey, inMaximumRuns), 1);
    int32_t next = ReadOption(cCurrentRunKey, 0) % maximum + 1;
    WriteOption(cCurrentRunKey, next);

    DeleteRunFiles(LogFolder(), next);
}

bool Cmn_Log::SuspendTraceTimeStamp(bool inSuspend)
{
    return !Writer().mTimeStamps.exchange(!inSuspend);
}

const Cmn_String& Cmn_Log::GetOptionsFilePath()
{
    // Kept once the log folder is known: a path without the folder would name a file in the
    // working folder for the rest of the run.
    static Cmn_String sPath;
    static Cmn_Benaphore sLock;
    Cmn_BenaphoreLocker lock(&sLock);
    if (sPath.IsEmpty())
    {
        Cmn_String folder = LogFolder();
        if (!folder.IsEmpty())
            sPath = folder + "Log Settings.ini";
    }
    return sPath;
}

const Cmn_String& Cmn_Log::GetLogFilePath()
{
    Cmn_LogWriter& writer = Writer();
    if (!writer.mFileOpen.load(std::memory_order_acquire))
        Cmn_Trace("%s", "");
    if (writer.mFileOpen.load(std::memory_order_acquire))
        return writer.mPath;
    return kEmptyString;
}

void Cmn_Log::Flush()
{
    Cmn_LogWriter& writer = Writer();
    if (writer.mFileOpen.load(std::memory_order_acquire))
        Plt_FlushFile(writer.mFile);
}

void BaseStrategyTraceSender::Send(const char*) {}

void BaseStrategyTraceSender::Send(const std::string&) {}

BaseStrategyTraceSender::~BaseStrategyTraceSender() = default;

void setTraceHandleStrategy(const boost::shared_ptr<BaseStrategyTraceSender>& inSender)
{
    sTraceSink.Set(inSender);
}

void resetTraceHandleStrategy()
{
    sTraceSink.Set(nullptr);
}
