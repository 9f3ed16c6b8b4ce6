/*
 * Moves the writing of meter records and index steps to a worker thread. The converter thread
 * appends items to a filling batch, which is one item list plus one shared byte buffer. The batch
 * goes into a pipe when it reaches 512 items or 64 KiB; the worker takes each batch, writes it,
 * and gives it back for reuse. Converter log lines travel as items, so they stay in order with the
 * records, while worker lines collect in ready_ under a mutex. The first failure on the worker
 * stores its exception and line and stops processing; Finish joins the worker and rethrows it on
 * the converter thread.
 */
#include "exchange/write_behind.h"

#include "core/frontend.h"
#include "exchange/exchange.h"
#include "exchange/route_index.h"
#include "zav/zav.h"

namespace zav {

namespace {

// A batch is handed to the worker at this many items or bytes; at most this many are on their way.
constexpr std::size_t kBatchItems = 512;
// 64*1024 = 65536 bytes. Fullness is checked only after an item is added, so a batch can pass this
// by the last item's bytes.
constexpr std::size_t kBatchBytes = 64 * 1024;
// The pipe is built with this bound.
constexpr std::size_t kMaxInFlight = 4;

// Set on the worker's thread: the frontend tells its log lines from the converter's by it.
thread_local bool onWorker = false;

}  // namespace

// The frontend while the worker runs: log lines go through the queue (the worker's straight to the lines
// it has reached); a question or message first lets the log catch up, so it follows what it refers to.
class WriteBehind::OrderedLog final : public Frontend {
  public:
    OrderedLog(WriteBehind& owner, Frontend& inner) : owner_(owner), inner_(inner) {}

    // onWorker tells the two threads apart. A converter line is queued as a kLog item, so it
    // reaches the log only after the records added before it are processed.
    void AddLog(const std::string& line) override {
        if (onWorker)
            owner_.WorkerLog(line);
        else
            owner_.Log(line);
    }
    void SetProgressButton(long max, long current) override { inner_.SetProgressButton(max, current); }
    bool AskYesNo(const std::string& title, const std::string& text, bool questionIcon) override {
        // Sync before asking, so the log shows every line that came before the question.
        owner_.Sync();
        return inner_.AskYesNo(title, text, questionIcon);
    }
    void ShowMessage(const std::string& text, const std::string& title) override {
        owner_.Sync();
        inner_.ShowMessage(text, title);
    }
    int AbortRetryIgnore(const std::string& title, const std::string& text) override {
        owner_.Sync();
        return inner_.AbortRetryIgnore(title, text);
    }
    std::string PromptVariables(const std::vector<PromptField>& fields,
                                std::vector<std::pair<std::string, std::string>>& answers) override {
        owner_.Sync();
        return inner_.PromptVariables(fields, answers);
    }
    std::string PromptUnit(const std::vector<std::string>& units) override {
        owner_.Sync();
        return inner_.PromptUnit(units);
    }

    Frontend& Inner() { return inner_; }

  private:
    WriteBehind& owner_;
    Frontend& inner_;
};

// Index tokens are activated before the worker exists. The OrderedLog frontend is installed before
// the thread starts, so the worker's log lines route through it. Meters are redirected here last,
// once the worker is running.
WriteBehind::WriteBehind(RouteRun& run) : run_(run), index_(&run.IndexBuilder()), pipe_(kMaxInFlight) {
    // The index tokens are read here, before the worker shares the advanced options with this thread.
    advanced_ = &run_.Advanced();
    index_->Activate(*advanced_);
    log_ = std::make_unique<OrderedLog>(*this, CurrentFrontend());
    scope_ = std::make_unique<ScopedFrontend>(*log_);
    worker_ = std::thread([this] { Work(); });
    run_.SendMetersTo(this);
}

// Finish sets finished_, so this call does nothing after an explicit Finish.
WriteBehind::~WriteBehind() {
    try {
        Finish();
    } catch (...) {
        // Another error is on its way out; the worker's is dropped.
    }
}

// Texts are laid end to end from offset, and only their lengths are kept, so Process recovers them
// by walking the lengths in order. The returned reference is valid only until the next item is
// added. line records InputLines at this moment for error reports.
WriteBehind::Item& WriteBehind::Add(Item::Kind kind, std::initializer_list<std::string_view> texts) {
    Item& item = filling_.items.emplace_back();
    item.kind = kind;
    item.line = run_.State.InputLines;
    item.offset = filling_.bytes.size();
    std::size_t i = 0;
    for (const std::string_view text : texts) {
        item.lengths[i++] = static_cast<std::uint32_t>(text.size());
        filling_.bytes.append(text);
    }
    return item;
}

void WriteBehind::Meter(std::string_view bytes, const MeterIndexSpans& spans, const RecordLayout& layout,
                        std::int16_t routeOrdinal, std::int16_t position, std::optional<std::string_view> tag) {
    // An absent tag and an empty tag both store no bytes, so tagGiven is what tells them apart.
    Item& item = Add(Item::kMeter, {bytes, tag.value_or(std::string_view())});
    item.tagGiven = tag.has_value();
    item.layout = &layout;
    item.spans = spans;
    item.ordinal = routeOrdinal;
    item.position = position;
    // What follows a step the worker failed is not done: the conversion stops here.
    if (HandOverIfFull()) Finish();
}

void WriteBehind::Index(std::int16_t routeOrdinal, std::int16_t position, std::string_view tag, std::string_view serial,
                        std::string_view billingName, std::string_view address, std::string_view account) {
    // The five texts are stored as tag, serial, billing name, address and account; Process reads
    // them back in that order.
    Item& item = Add(Item::kIndex, {tag, serial, billingName, address, account});
    item.ordinal = routeOrdinal;
    item.position = position;
    if (HandOverIfFull()) Finish();
}

void WriteBehind::Log(std::string_view line) {
    // A failure is not acted on here; it surfaces at the next Meter or Index call.
    Add(Item::kLog, {line});
    HandOverIfFull();
}

bool WriteBehind::HandOverIfFull() {
    // HandOver runs only when the batch is full, and its result, the failed_ state, is returned.
    return (filling_.items.size() >= kBatchItems || filling_.bytes.size() >= kBatchBytes) && HandOver();
}

bool WriteBehind::HandOver() {
    if (!filling_.items.empty()) {
        // Put gives back a batch whose storage is reused once it is cleared.
        filling_ = pipe_.Put(std::move(filling_));
        filling_.items.clear();
        filling_.bytes.clear();
    }
    WriteReadyLog();
    std::lock_guard lock(mutex_);
    return failed_;
}

void WriteBehind::WriteReadyLog() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        // Lines are swapped out under the lock and written outside it, so the worker is not held
        // while the frontend writes.
        lines.swap(ready_);
    }
    for (const std::string& line : lines) log_->Inner().AddLog(line);
}

void WriteBehind::Sync() {
    if (finished_) return;
    HandOver();
    // WaitEmpty lets the worker consume every batch handed over, so ready_ holds all lines up to
    // now. After Finish there is no worker to wait for.
    pipe_.WaitEmpty();
    WriteReadyLog();
}

void WriteBehind::Finish() {
    if (finished_) return;
    finished_ = true;
    // The steps run in order: the last partial batch goes in, the pipe is closed, and the worker
    // is joined. Only then are meters routed back and the previous frontend restored. The final
    // flush comes after the join, so no worker line is missed. On error, InputLines is set to the
    // failed item's line so the report names it.
    if (!filling_.items.empty()) pipe_.Put(std::move(filling_));
    pipe_.Close();
    worker_.join();
    run_.SendMetersTo(nullptr);
    scope_.reset();  // the frontend as it was
    WriteReadyLog();
    if (leftOut_ > 0) run_.State.Warnings = true;
    if (error_) {
        run_.State.InputLines = errorLine_;
        std::rethrow_exception(error_);
    }
}

void WriteBehind::Work() {
    onWorker = true;
    Batch batch;
    while (pipe_.Take(batch)) {
        bool failed;
        {
            std::lock_guard lock(mutex_);
            // failed_ is read once per batch under the lock; after a failure, batches are still
            // taken and given back so the pipe drains and Close and join can complete.
            failed = failed_;
        }
        if (!failed) Process(batch);  // after a failed step, the rest is only taken off the pipe
        pipe_.GiveBack(std::move(batch));
    }
}

void WriteBehind::Process(const Batch& batch) {
    clsZAV* database = run_.RouteZAV.get();
    for (const Item& item : batch.items) {
        const char* at = batch.bytes.data() + item.offset;
        // The first exception is recorded with its item's line and the rest of the batch is
        // skipped.
        try {
            switch (item.kind) {
                case Item::kMeter: {
                    // A meter item's bytes are the raw record followed by the tag, if one was
                    // given.
                    const std::string_view record(at, item.lengths[0]);
                    database->DB().WriteRaw(record);
                    std::optional<std::string_view> tag;
                    if (item.tagGiven) tag = std::string_view(at + item.lengths[0], item.lengths[1]);
                    IndexStep(item.ordinal, item.position,
                              ReadMeterIndexTexts(*item.layout, record, item.spans, tag, tagText_));
                    break;
                }
                case Item::kIndex: {
                    std::string_view texts[5];
                    for (int i = 0; i < 5; ++i) {
                        texts[i] = std::string_view(at, item.lengths[i]);
                        at += item.lengths[i];
                    }
                    IndexStep(item.ordinal, item.position, {texts[0], texts[1], texts[2], texts[3], texts[4]});
                    break;
                }
                case Item::kLog:
                    WorkerLog(std::string(at, item.lengths[0]));
                    break;
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            errorLine_ = item.line;
            failed_ = true;
            return;
        }
    }
}

void WriteBehind::IndexStep(std::int16_t routeOrdinal, std::int16_t position, const MeterIndexTexts& texts) {
    // Step's count of entries left out accumulates in leftOut_; Finish turns any nonzero total
    // into a warning.
    leftOut_ += index_->Step(run_.RouteZAV.get(), run_.CreateIndexes, *advanced_, routeOrdinal, position, texts.tag,
                             texts.serial, texts.billingName, texts.address, texts.account);
}

void WriteBehind::WorkerLog(const std::string& line) {
    // Worker lines wait here until the converter thread writes them in WriteReadyLog.
    std::lock_guard lock(mutex_);
    ready_.push_back(line);
}

}  // namespace zav
