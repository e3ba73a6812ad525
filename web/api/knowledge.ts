// The enterprise's knowledge base: uploaded documents that the platform cuts into chunks, which
// are recalled by question with their sources. Every operation raises the request failure; what
// it answers is already read: texts, finite numbers and flags, list items that are no records left
// out.
import { flagOf, isNumber, numberOf, shapeOf, textOf, timeOf, type Shaped } from '../lib/readers';
import { enc, fieldsOf, itemShapesOrRaise, jsonBody, shapeOrRaise } from './conventions';
import { idOf } from '../lib/platformId';
import { fetchApi } from './request';
import { bytesToBase64 } from './transcribe';

const DOC_FIELDS = {
  id: idOf,
  filename: textOf,
  kind: textOf,
  size_chars: numberOf,
  chunk_count: numberOf,
  created_at: timeOf,
};

/** A count the platform left out stays absent: unknown, not 0. */
const CHUNK_FIELDS = { id: idOf, heading: textOf, text: textOf, use_count: numberOf, source_ref: textOf };

/** `score` (0..1) is absent when the platform gave none. */
const HIT_FIELDS = { id: idOf, text: textOf, source_ref: textOf, score: numberOf };

/** A count the platform did not give stays absent, so that the page can take its own. */
const STATS_FIELDS = { docs: numberOf, chunks: numberOf, used_chunks: numberOf };

/** `summary` tells what was learned when `ok`; `reason` why not otherwise. */
const UPLOAD_FIELDS = { ok: flagOf, summary: textOf, reason: textOf };

export type KnowledgeDoc = Shaped<typeof DOC_FIELDS>;
export type KnowledgeChunk = Shaped<typeof CHUNK_FIELDS>;
export type KnowledgeHit = Shaped<typeof HIT_FIELDS>;
export type KnowledgeStats = Shaped<typeof STATS_FIELDS>;
export type KnowledgeUploadResult = Shaped<typeof UPLOAD_FIELDS>;

const KNOWLEDGE = '/api/v1/vra/knowledge';
const post = (path: string, body: unknown) => fetchApi(path, { method: 'POST', body: jsonBody(body) });

export const listKnowledgeDocs = async (signal?: AbortSignal): Promise<KnowledgeDoc[]> =>
  itemShapesOrRaise(await fetchApi(`${KNOWLEDGE}/docs`, { signal }), DOC_FIELDS);

export const listKnowledgeChunks = async (docId: string, signal?: AbortSignal): Promise<KnowledgeChunk[]> =>
  itemShapesOrRaise(await fetchApi(`${KNOWLEDGE}/docs/${enc(docId)}/chunks`, { signal }), CHUNK_FIELDS);

/** The whole file goes as Base64 in one JSON request; only its name tells the platform its type. */
export const uploadKnowledgeDoc = async (
  filename: string,
  bytes: Uint8Array | ArrayBuffer,
  autoDistill = true,
): Promise<KnowledgeUploadResult> =>
  shapeOf(
    await post(`${KNOWLEDGE}/upload`, {
      filename,
      content_base64: bytesToBase64(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes)),
      auto_distill: autoDistill,
    }),
    UPLOAD_FIELDS,
  );

export const recallKnowledge = async (query: string, k = 5): Promise<KnowledgeHit[]> =>
  itemShapesOrRaise(await post(`${KNOWLEDGE}/recall`, { query, k }), HIT_FIELDS);

export const getKnowledgeStats = async (signal?: AbortSignal): Promise<KnowledgeStats> =>
  shapeOrRaise(
    await fetchApi(`${KNOWLEDGE}/stats`, { signal }),
    STATS_FIELDS,
    fieldsOf(isNumber, ...Object.keys(STATS_FIELDS)),
  );
