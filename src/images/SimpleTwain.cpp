/*
 * Scans a picture from a SANE scanner into a bitmap. Open gets the library's entry points from
 * TSaneApi, starts the library and fills two parallel lists, by which Acquire turns a source name
 * back into a device name. Acquire opens the device and lets the caller's dialog change settings
 * through TScanDevice on the same handle; Transfer then starts frame after frame, and ReadFrame
 * feeds the bytes to a TScanFrameAssembler. A bad status becomes a condition number and then the
 * text of an ETwainException, while a cancelled start or read comes back as an outcome. Open has
 * to come before Acquire.
 */
#include "images/SimpleTwain.h"

#include <algorithm>

#include <sane/sane.h>

#include <QLibrary>
#include <map>
#include <mutex>

// The entry points of the scanner library, taken from it by name: the library is not linked,
// so that a machine without it still runs the program and hears which file is missing.
class TSaneApi {
public:
    decltype(&::sane_init) Init = nullptr;
    decltype(&::sane_exit) Exit = nullptr;
    decltype(&::sane_get_devices) GetDevices = nullptr;
    decltype(&::sane_open) OpenDevice = nullptr;
    decltype(&::sane_close) CloseDevice = nullptr;
    decltype(&::sane_get_option_descriptor) GetOptionDescriptor = nullptr;
    decltype(&::sane_control_option) ControlOption = nullptr;
    decltype(&::sane_start) Start = nullptr;
    decltype(&::sane_get_parameters) GetParameters = nullptr;
    decltype(&::sane_read) Read = nullptr;
    decltype(&::sane_cancel) Cancel = nullptr;

    // The library of that name and version, loaded once for the run; nullptr when it is
    // missing or lacks an entry point.
    static const TSaneApi* Load(const QString& name, int version);

private:
    template <class F>
    bool Resolve(QLibrary& library, F& entry, const char* symbol)
    {
        entry = reinterpret_cast<F>(library.resolve(symbol));
        return entry != nullptr;
    }
    bool ResolveAll(QLibrary& library);
};

bool TSaneApi::ResolveAll(QLibrary& library)
{
    // The chain stops at the first missing symbol and leaves the later pointers null, which is why
    // Load drops the whole table on false.
    return Resolve(library, Init, "sane_init") && Resolve(library, Exit, "sane_exit") &&
           Resolve(library, GetDevices, "sane_get_devices") && Resolve(library, OpenDevice, "sane_open") &&
           Resolve(library, CloseDevice, "sane_close") &&
           Resolve(library, GetOptionDescriptor, "sane_get_option_descriptor") &&
           Resolve(library, ControlOption, "sane_control_option") && Resolve(library, Start, "sane_start") &&
           Resolve(library, GetParameters, "sane_get_parameters") && Resolve(library, Read, "sane_read") &&
           Resolve(library, Cancel, "sane_cancel");
}

const TSaneApi* TSaneApi::Load(const QString& name, int version)
{
    // The map keeps its entries for the run, so a pointer handed out stays valid. The lock covers
    // the load too, so two threads cannot load one library twice.
    static std::mutex lock;
    static std::map<QString, std::unique_ptr<TSaneApi>> loaded;
    const std::lock_guard<std::mutex> guard(lock);
    const QString key = name + QLatin1Char('.') + QString::number(version);
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        // Never unloaded: backends keep threads and handlers of their own.
        auto* library = new QLibrary(name, version);
        auto api = std::make_unique<TSaneApi>();
        if (!library->load() || !api->ResolveAll(*library)) {
            delete library;
            api.reset();
        }
        // A failed load is stored as well, as a null pointer under a key such as "sane.1": later
        // calls return nullptr at once, without another try in this run.
        found = loaded.emplace(key, std::move(api)).first;
    }
    return found->second.get();
}

namespace {

constexpr size_t ReadChunk = 64 * 1024;

// A cancelled status has no text of its own and would read as an unknown error, so Transfer and
// ReadFrame sort out a cancelled start or read before they come here.
[[noreturn]] void RaiseStatus(SANE_Status status, TScanStep step)
{
    throw ETwainException(TwainConditionText(ConditionOfScanStatus(status, step)));
}

QString Text(SANE_String_Const text)
{
    return text ? QString::fromUtf8(text) : QString();
}

TScanOptionType TypeOf(SANE_Value_Type type)
{
    switch (type) {
    case SANE_TYPE_BOOL: return TScanOptionType::Bool;
    case SANE_TYPE_INT: return TScanOptionType::Int;
    case SANE_TYPE_FIXED: return TScanOptionType::Fixed;
    case SANE_TYPE_STRING: return TScanOptionType::String;
    case SANE_TYPE_BUTTON: return TScanOptionType::Button;
    default: return TScanOptionType::Group;
    }
}

// A fixed-point word holds the value times 65536: 98304 is 1.5, while for an integer option it
// stays 98304.
double NumberOf(SANE_Word word, TScanOptionType type)
{
    return type == TScanOptionType::Fixed ? SANE_UNFIX(word) : double(word);
}

// The inverse of NumberOf. SANE_FIX cuts off what is finer than 1/65536, so 25.4 becomes 1664614;
// a whole-number option is rounded, 299.6 giving 300.
SANE_Word WordOf(double value, TScanOptionType type)
{
    return type == TScanOptionType::Fixed ? SANE_FIX(value) : SANE_Word(std::lround(value));
}

TScanOption OptionOf(int index, const SANE_Option_Descriptor& d)
{
    TScanOption option;
    option.Index = index;
    option.Name = Text(d.name);
    option.Title = Text(d.title);
    option.Type = TypeOf(d.type);
    option.Active = SANE_OPTION_IS_ACTIVE(d.cap);
    option.Settable = SANE_OPTION_IS_SETTABLE(d.cap);
    // The constraint is a union, so its type has to be tested before a member is read. The string
    // list ends with a null pointer.
    if (d.constraint_type == SANE_CONSTRAINT_STRING_LIST && d.constraint.string_list) {
        for (const SANE_String_Const* s = d.constraint.string_list; *s; ++s)
            option.Choices << Text(*s);
    } else if (d.constraint_type == SANE_CONSTRAINT_WORD_LIST && d.constraint.word_list) {
        // The first word is the number of values after it: {3, 75, 150, 300} gives 75, 150 and
        // 300.
        for (SANE_Int i = 1; i <= d.constraint.word_list[0]; ++i)
            option.Values.push_back(NumberOf(d.constraint.word_list[i], option.Type));
    } else if (d.constraint_type == SANE_CONSTRAINT_RANGE && d.constraint.range) {
        option.HasRange = true;
        option.Min = NumberOf(d.constraint.range->min, option.Type);
        option.Max = NumberOf(d.constraint.range->max, option.Type);
    }
    return option;
}

TScanFrameParameters FrameOf(const SANE_Parameters& p)
{
    TScanFrameParameters frame;
    switch (p.format) {
    case SANE_FRAME_GRAY: frame.Format = TScanFrameFormat::Gray; break;
    case SANE_FRAME_RGB: frame.Format = TScanFrameFormat::Rgb; break;
    case SANE_FRAME_RED: frame.Format = TScanFrameFormat::Red; break;
    case SANE_FRAME_GREEN: frame.Format = TScanFrameFormat::Green; break;
    case SANE_FRAME_BLUE: frame.Format = TScanFrameFormat::Blue; break;
    default: throw ETwainException(TwainConditionText(9));
    }
    frame.LastFrame = p.last_frame != SANE_FALSE;
    frame.BytesPerLine = p.bytes_per_line;
    frame.PixelsPerLine = p.pixels_per_line;
    frame.Lines = p.lines;
    frame.Depth = p.depth;
    return frame;
}

} // namespace

AnsiString TwainConditionText(int condition)
{
    switch (condition) {
    case -1: return Sjis("エラー詳細を取得できません");
    case 0: return Sjis("detailed error status returns success");
    case 1: return Sjis("TWAINエラー");
    case 2: return Sjis("メモリ不足");
    case 3: return Sjis("TWAINソースが見つかりません");
    case 4: return Sjis("TWAINソースは使用中です");
    case 5:
        return Sjis("接続機器から反応がありません。\r接続や電源がONかどうかを確認し、\r再度実行してみて下さい。\r"
                    "また、TWAINソースが間違っている\r可能性もありますので、併せてご\r確認下さい");
    case 6: return Sjis("ケイパビリティエラー");
    case 9: return Sjis("プロトコルエラー");
    case 10: return Sjis("設定できない値です");
    case 11: return Sjis("TWAINシーケンスが違います");
    default: return Sjis("不明なエラー");
    }
}

int ConditionOfScanStatus(int saneStatus, TScanStep step)
{
    switch (SANE_Status(saneStatus)) {
    case SANE_STATUS_GOOD: return 0;
    case SANE_STATUS_CANCELLED: return -2;
    case SANE_STATUS_NO_MEM: return 2;
    case SANE_STATUS_DEVICE_BUSY: return 4;
    // Opening passes a device name, so an invalid argument there means an unknown source; in the
    // other steps it is a value the scanner refuses.
    case SANE_STATUS_INVAL: return step == TScanStep::Open ? 3 : 10;
    case SANE_STATUS_UNSUPPORTED: return 6;
    case SANE_STATUS_IO_ERROR:
    case SANE_STATUS_JAMMED:
    case SANE_STATUS_NO_DOCS:
    case SANE_STATUS_COVER_OPEN: return 5;
    case SANE_STATUS_ACCESS_DENIED: return 1;
    default: return 99;
    }
}

bool TScanOption::Allows(double value) const
{
    // A range includes both ends and goes before a list. A listed value has to match exactly,
    // which works for numbers that NumberOf made from the same word.
    if (HasRange)
        return value >= Min && value <= Max;
    if (!Values.empty())
        return std::find(Values.begin(), Values.end(), value) != Values.end();
    return true;
}

std::optional<TScanOption> TScanDevice::Find(const QString& name) const
{
    // Option 0 is SANE's own count of the options, so the search starts at 1; it ends at the first
    // index without a descriptor.
    for (int index = 1;; ++index) {
        const SANE_Option_Descriptor* d = m_api.GetOptionDescriptor(m_handle, index);
        if (!d)
            return std::nullopt;
        if (Text(d->name) != name)
            continue;
        // A number must fill exactly one word, because the number calls here hand over a single
        // SANE_Word. A table of 256 words has a size of 1024 and counts as missing.
        const bool single = d->type == SANE_TYPE_STRING || d->size == SANE_Int(sizeof(SANE_Word));
        if (!single)
            return std::nullopt;
        return OptionOf(index, *d);
    }
}

// Looks the setting up anew for each get or set by name, because setting one option can switch
// others on or off. An inactive setting is refused like a missing one.
TScanOption TScanDevice::Require(const QString& name) const
{
    const std::optional<TScanOption> option = Find(name);
    if (!option || !option->Active)
        throw ETwainException(TwainConditionText(6));
    return *option;
}

void TScanDevice::Control(const TScanOption& option, int action, void* value) const
{
    // The null argument would receive SANE's notes on a change, such as that the options need
    // reading again. Without them, a TScanOption kept across a set may be out of date.
    const SANE_Status status = m_api.ControlOption(m_handle, option.Index, SANE_Action(action), value, nullptr);
    if (status != SANE_STATUS_GOOD)
        RaiseStatus(status, TScanStep::Other);
}

QString TScanDevice::GetString(const QString& name) const
{
    const TScanOption option = Require(name);
    const SANE_Option_Descriptor* d = m_api.GetOptionDescriptor(m_handle, option.Index);
    if (option.Type != TScanOptionType::String || !d || d->size <= 0 || d->size > 65536)
        throw ETwainException(TwainConditionText(6));
    // The extra zero byte ends the text even when the backend fills the whole size.
    std::vector<char> value(size_t(d->size) + 1, '\0');
    Control(option, SANE_ACTION_GET_VALUE, value.data());
    return QString::fromUtf8(value.data());
}

double TScanDevice::GetNumber(const QString& name) const
{
    const TScanOption option = Require(name);
    SANE_Word word = 0;
    Control(option, SANE_ACTION_GET_VALUE, &word);
    return NumberOf(word, option.Type);
}

double TScanDevice::GetStartNumber(const TScanOption& option) const
{
    SANE_Word word = 0;
    Control(option, SANE_ACTION_GET_VALUE, &word);
    const double value = NumberOf(word, option.Type);
    // With a range of 1 to 1200 the word 50 reads as about 0.0008, which fails, while 50 passes
    // and is returned. When neither reading is allowed, the converted one stands.
    if (option.Type == TScanOptionType::Fixed && !option.Allows(value) && option.Allows(double(word)))
        return double(word);
    return value;
}

void TScanDevice::SetString(const QString& name, const QString& value)
{
    const TScanOption option = Require(name);
    // A separate copy, since SANE lets a backend write the value it settled on back through this
    // pointer.
    QByteArray bytes = value.toUtf8();
    Control(option, SANE_ACTION_SET_VALUE, bytes.data());
}

void TScanDevice::SetNumber(const QString& name, double value)
{
    const TScanOption option = Require(name);
    SANE_Word word = WordOf(value, option.Type);
    Control(option, SANE_ACTION_SET_VALUE, &word);
}

void TScanDevice::SetBool(const QString& name, bool value)
{
    const TScanOption option = Require(name);
    SANE_Word word = value ? SANE_TRUE : SANE_FALSE;
    Control(option, SANE_ACTION_SET_VALUE, &word);
}

TSimpleTwain::TSimpleTwain(QString libraryName, int libraryVersion)
    : m_libraryName(std::move(libraryName)), m_libraryVersion(libraryVersion)
{
}

TSimpleTwain::~TSimpleTwain()
{
    Close();
}

void TSimpleTwain::Open()
{
    if (m_open)
        return;
    m_api = TSaneApi::Load(m_libraryName, m_libraryVersion);
    if (!m_api)
        throw ETwainException(QStringToSjis(QStringLiteral("lib%1.so.%2が見つかりません").arg(m_libraryName).arg(m_libraryVersion)));
    SANE_Int version = 0;
    const SANE_Status status = m_api->Init(&version, nullptr);
    if (status != SANE_STATUS_GOOD)
        RaiseStatus(status, TScanStep::Other);
    // Set as soon as the library has started, so that Close ends it even if the listing below
    // fails. The object then counts as open with empty source lists.
    m_open = true;
    m_sourceNames.clear();
    m_deviceNames.clear();
    const SANE_Device** devices = nullptr;
    if (m_api->GetDevices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices)
        return;
    // The array ends with a null pointer and belongs to the library, so the texts are copied. Both
    // lists grow together, as DeviceNameOf relies on equal indexes.
    for (const SANE_Device** device = devices; *device; ++device) {
        const QString name = Text((*device)->name);
        m_deviceNames << name;
        m_sourceNames << QStringLiteral("%1 %2 (%3)").arg(Text((*device)->vendor), Text((*device)->model), name);
    }
}

void TSimpleTwain::Close()
{
    if (!m_open)
        return;
    m_api->Exit();
    m_open = false;
}

QString TSimpleTwain::DeviceNameOf(const QString& sourceName) const
{
    for (int i = 0; i < m_sourceNames.size(); ++i) {
        if (m_sourceNames[i].compare(sourceName, Qt::CaseInsensitive) == 0)
            return m_deviceNames[i];
    }
    // An empty name opens the library's first scanner.
    return {};
}

TTwainOutcome TSimpleTwain::Acquire(const QString& sourceName, TBitmap& target)
{
    if (!m_open)
        throw ETwainException(Sjis("アクティブではありません"));
    SANE_Handle handle = nullptr;
    const QByteArray device = DeviceNameOf(sourceName).toUtf8();
    const SANE_Status status = m_api->OpenDevice(device.constData(), &handle);
    if (status != SANE_STATUS_GOOD)
        RaiseStatus(status, TScanStep::Open);
    // Made only once the device is open, and run on each way out from here, exceptions included.
    // Cancel goes first, because SANE wants it to end a scan, even after the last frame, before
    // the handle is closed.
    struct TCloser {
        const TSaneApi& Api;
        SANE_Handle Handle;
        ~TCloser()
        {
            Api.Cancel(Handle);
            Api.CloseDevice(Handle);
        }
    } closer{*m_api, handle};
    if (OnSourceDialog) {
        TScanDevice settings(*m_api, handle);
        if (!OnSourceDialog(settings))
            return TTwainOutcome::Cancelled;
    }
    return Transfer(handle, target);
}

TTwainOutcome TSimpleTwain::Transfer(void* handle, TBitmap& target)
{
    TScanFrameAssembler frames;
    int64_t done = 0;
    // One round per frame: a three-pass scanner sends red, green and blue as separate frames, each
    // with its own start, and the last one carries the mark that ends the loop.
    for (bool last = false; !last;) {
        const SANE_Status started = m_api->Start(handle);
        if (started == SANE_STATUS_CANCELLED)
            return TTwainOutcome::Cancelled;
        if (started != SANE_STATUS_GOOD)
            RaiseStatus(started, TScanStep::Other);
        SANE_Parameters parameters{};
        // Asked after the start, since before it SANE gives only an estimate.
        const SANE_Status status = m_api->GetParameters(handle, &parameters);
        if (status != SANE_STATUS_GOOD)
            RaiseStatus(status, TScanStep::Other);
        const TScanFrameParameters frame = FrameOf(parameters);
        frames.BeginFrame(frame);
        // SANE reports -1 lines when the length is not known beforehand. The product is taken in
        // 64 bits: 60000 bytes by 40000 lines is 2.4 billion, more than a 32-bit int holds.
        const int64_t expected = frame.Lines > 0 ? int64_t(frame.BytesPerLine) * frame.Lines : -1;
        if (ReadFrame(handle, frames, expected, done) == TTwainOutcome::Cancelled)
            return TTwainOutcome::Cancelled;
        frames.EndFrame();
        last = frame.LastFrame;
    }
    if (frames.Picture().isNull())
        return TTwainOutcome::Failed;
    target.SetImage(frames.Picture(), frames.PictureFormat());
    return TTwainOutcome::Transferred;
}

TTwainOutcome TSimpleTwain::ReadFrame(void* handle, TScanFrameAssembler& frames, int64_t expected, int64_t& done)
{
    std::vector<SANE_Byte> buffer(ReadChunk);
    int64_t frameDone = 0;
    for (;;) {
        // The total is the bytes of the earlier frames plus this frame's: with 1300 done, 300 of
        // them in a second frame of 1000, it is 1300 - 300 + 1000 = 2000. The call comes before
        // each read, the first included, so a cancel waits for one read at most.
        if (OnProgress && !OnProgress(done, expected < 0 ? -1 : done - frameDone + expected))
            return TTwainOutcome::Cancelled;
        SANE_Int length = 0;
        const SANE_Status status = m_api->Read(handle, buffer.data(), SANE_Int(buffer.size()), &length);
        if (status == SANE_STATUS_EOF)
            return TTwainOutcome::Transferred;
        if (status == SANE_STATUS_CANCELLED)
            return TTwainOutcome::Cancelled;
        if (status != SANE_STATUS_GOOD)
            RaiseStatus(status, TScanStep::Other);
        // The count comes from the backend and is checked before it is used as a length. A short
        // read is normal; only the end-of-file status ends the frame.
        if (length < 0 || size_t(length) > buffer.size())
            throw ETwainException(TwainConditionText(9));
        frames.Add(buffer.data(), size_t(length));
        done += length;
        frameDone += length;
    }
}
