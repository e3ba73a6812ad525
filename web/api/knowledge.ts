// The enterprise's knowledge base: uploaded documents that the platform cuts into chunks, which
// are recalled by question with their sources. Every operation raises the request failure.
import { enc, itemsOf, jsonBody } from './conventions';
import { fetchApi } from './request';
import { bytesToBase64 } from './transcribe';

export interface KnowledgeDoc {
  id: string;
  filename: string;
  kind: string;
  size_chars: number;
  chunk_count: number;
  created_at: string;
}

export interface KnowledgeChunk {
  id: string;
  heading: string;
  text: string;
  use_count: number;
  source_ref: string;
}

export interface KnowledgeHit {
  id: string;
  text: string;
  source_ref: string;
  score?: number;
}

export interface KnowledgeStats {
  docs: number;
  chunks: number;
  used_chunks: number;
}

/** `summary` tells what was learned when `ok`; `reason` why not otherwise. */
export interface KnowledgeUploadResult {
  ok: boolean;
  summary?: string;
  reason?: string;
}

const KNOWLEDGE = '/api/v1/vra/knowledge';
const post = <T>(path: string, body: unknown) => fetchApi<T>(path, { method: 'POST', body: jsonBody(body) });

export const listKnowledgeDocs = async () => itemsOf<KnowledgeDoc>(await fetchApi(`${KNOWLEDGE}/docs`));

export const listKnowledgeChunks = async (docId: string) =>
  itemsOf<KnowledgeChunk>(await fetchApi(`${KNOWLEDGE}/docs/${enc(docId)}/chunks`));

/** The whole file goes as Base64 in one JSON request; only its name tells the platform its type. */
export const uploadKnowledgeDoc = (filename: string, bytes: Uint8Array | ArrayBuffer, autoDistill = true) =>
  post<KnowledgeUploadResult>(`${KNOWLEDGE}/upload`, {
    filename,
    content_base64: bytesToBase64(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes)),
    auto_distill: autoDistill,
  });

export const recallKnowledge = async (query: string, k = 5) =>
  itemsOf<KnowledgeHit>(await post(`${KNOWLEDGE}/recall`, { query, k }));

export const getKnowledgeStats = () => fetchApi<KnowledgeStats>(`${KNOWLEDGE}/stats`);
