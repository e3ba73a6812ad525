// What the knowledge base derives from the platform's records.
import type { KnowledgeDoc, KnowledgeStats } from '../../api/knowledge';
import { FIGURE_UNAVAILABLE, figureText } from '../../kit/LoadFailedLine';
import type { StatTileProps } from './LearningStatTile';

/** The type badge: the first three characters of the kind in upper case, "DOC" without a kind. */
export const docTypeBadge = (kind: string): string => (kind ? kind.slice(0, 3).toUpperCase() : 'DOC');

/** The documents and statistics last loaded; `stats` is null until a load has succeeded. */
export interface Library {
  docs: KnowledgeDoc[];
  stats: KnowledgeStats | null;
}

/**
 * The four tiles; only "已研究片段" is always counted on the page. Before any load has succeeded
 * every figure reads "—": nothing could be counted.
 */
export function knowledgeTiles({ docs, stats }: Library): StatTileProps[] {
  // A document whose count the platform left out leaves the sum unknown, not short.
  const researched = docs.reduce<number | undefined>(
    (sum, doc) => (sum === undefined || doc.chunk_count === undefined ? undefined : sum + doc.chunk_count),
    0,
  );
  const figure = (value: number | undefined) => (stats ? figureText(value) : FIGURE_UNAVAILABLE);
  return [
    { icon: 'Book', colour: '#4F8DFF', value: figure(stats?.docs ?? docs.length), label: '文档' },
    { icon: 'Layers', colour: '#7B5CFF', value: figure(stats?.chunks ?? 0), label: '知识片段' },
    { icon: 'Refresh', colour: '#2DD4A7', value: figure(stats?.used_chunks ?? 0), label: '被召回使用' },
    { icon: 'Spark', colour: '#F5A524', value: figure(researched), label: '已研究片段' },
  ];
}
