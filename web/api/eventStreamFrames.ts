// Reading the execution event stream: cutting server-sent-event frames off a text buffer, parsing
// them, turning their JSON into execution events and keeping each sequence number once.
import { idOf } from '../lib/platformId';
import { isPlainObject, numericOf, textOf } from '../lib/readers';

export interface ExecutionEvent {
  seq: number;
  phase?: string;
  actor?: string;
  action: string;
  detail?: string;
  timestamp?: number | string;
  data?: EventData;
}

/** The fields of an event's `data` that pages read; each is present only when it holds something. */
export interface EventData {
  /** Whom the step was handed to or done for. */
  owner?: string;
  detail?: string;
  evidence_id?: string;
}

const EVENT_DATA_READERS: Record<keyof EventData, (value: unknown) => string> = {
  owner: textOf,
  detail: textOf,
  evidence_id: idOf,
};

function readEventData(data: Record<string, unknown>): EventData {
  const read: EventData = {};
  for (const [field, readField] of Object.entries(EVENT_DATA_READERS)) {
    const value = readField(data[field]);
    if (value) read[field as keyof EventData] = value;
  }
  return read;
}

export interface StreamFrame {
  event: string;
  /** The parsed JSON value, the raw data text when it is no JSON, or nothing without data. */
  data?: unknown;
  envelope?: ExecutionEvent;
}

/** Frames that carry no execution event of their own. */
const NON_EVENT_NAMES = new Set(['heartbeat', 'offline', 'state_snapshot']);

// An empty line: two line ends in a row, where CR LF counts as one line end.
const FRAME_END = /\r?\n\r?\n/;

/** Cuts every complete frame off the front of the buffer; `rest` is what still waits for its end. */
export function splitFrames(buffer: string): { frames: string[]; rest: string } {
  const frames: string[] = [];
  let rest = buffer;
  for (let end = FRAME_END.exec(rest); end; end = FRAME_END.exec(rest)) {
    frames.push(rest.slice(0, end.index));
    rest = rest.slice(end.index + end[0].length);
  }
  return { frames, rest };
}

function readDataText(frame: string): { event: string; dataText: string } {
  if (!frame.includes('data:')) return { event: 'message', dataText: frame.trim() };
  let event = 'message';
  let dataText = '';
  for (const line of frame.split(/\r?\n/)) {
    if (line.startsWith('event:')) {
      event = line.slice('event:'.length).trim() || event;
    } else if (line.startsWith('data:')) {
      const part = line.slice('data:'.length).replace(/^\s+/, '');
      dataText = dataText ? `${dataText}\n${part}` : part;
    }
  }
  return { event, dataText };
}

/** Parses one frame; nothing for a frame that is empty or white space only. */
export function parseStreamFrame(frame: string): StreamFrame | undefined {
  if (!frame.trim()) return undefined;
  const { event: eventLine, dataText } = readDataText(frame);
  if (!dataText) return { event: eventLine };
  let data: unknown;
  try {
    data = JSON.parse(dataText);
  } catch {
    return { event: eventLine, data: dataText };
  }
  const event = isPlainObject(data) && typeof data.event === 'string' ? data.event : eventLine;
  const envelope = NON_EVENT_NAMES.has(event) ? undefined : toExecutionEvent(data, event);
  return { event, data, envelope };
}

/** The execution event an object carries, itself or under `data`; nothing without a finite `seq`. */
export function toExecutionEvent(raw: unknown, defaultAction: string): ExecutionEvent | undefined {
  if (!isPlainObject(raw)) return undefined;
  const envelope = Object.hasOwn(raw, 'seq') ? raw : isPlainObject(raw.data) ? raw.data : undefined;
  if (!envelope) return undefined;
  const seq = numericOf(envelope.seq);
  if (seq === undefined) return undefined;
  const event: ExecutionEvent = {
    seq,
    action: typeof envelope.action === 'string' ? envelope.action : defaultAction,
  };
  for (const field of ['phase', 'actor', 'detail'] as const) {
    const value = envelope[field];
    if (typeof value === 'string') event[field] = value;
  }
  const { timestamp, data } = envelope;
  if (typeof timestamp === 'number' || typeof timestamp === 'string') event.timestamp = timestamp;
  if (isPlainObject(data)) event.data = readEventData(data);
  return event;
}

/** The events of a "state_snapshot" frame, in the snapshot's order. */
export function snapshotEvents(data: unknown): ExecutionEvent[] {
  const list = Array.isArray(data)
    ? data
    : isPlainObject(data) && Array.isArray(data.events)
      ? data.events
      : isPlainObject(data) && Array.isArray(data.data)
        ? data.data
        : [];
  return list.map((item) => toExecutionEvent(item, 'message')).filter((event) => event !== undefined);
}

/** Keeps the events whose `seq` was not delivered yet and records them as delivered. */
export function dedupeBySeq(batch: ExecutionEvent[], delivered: Set<number>): ExecutionEvent[] {
  const kept: ExecutionEvent[] = [];
  for (const event of batch) {
    if (!Number.isFinite(event.seq) || delivered.has(event.seq)) continue;
    delivered.add(event.seq);
    kept.push(event);
  }
  return kept;
}
