// The knowledge base's platform records, read for display.
import type { KnowledgeChunk, KnowledgeDoc, KnowledgeHit, KnowledgeUploadResult } from '../../api/knowledge';
import { countOf, flagOf, numberOf, shapeOf, shapesOf, textOf } from '../../lib/readers';

export const readDocs = (items: unknown): KnowledgeDoc[] =>
  shapesOf(items, {
    id: textOf,
    filename: textOf,
    kind: textOf,
    size_chars: countOf,
    chunk_count: countOf,
    created_at: textOf,
  });

export const readChunks = (items: unknown): KnowledgeChunk[] =>
  shapesOf(items, { id: textOf, heading: textOf, text: textOf, use_count: countOf, source_ref: textOf });

export const readHits = (items: unknown): KnowledgeHit[] =>
  shapesOf(items, { id: textOf, text: textOf, source_ref: textOf, score: numberOf });

/** The statistics; a count the platform did not give stays absent. */
export const readStats = (stats: unknown) =>
  shapeOf(stats, { docs: numberOf, chunks: numberOf, used_chunks: numberOf });

export const readUploadResult = (result: unknown): KnowledgeUploadResult =>
  shapeOf(result, { ok: flagOf, summary: textOf, reason: textOf });
