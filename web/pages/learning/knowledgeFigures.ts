// What the knowledge base derives from the platform's records.
import type { KnowledgeDoc, KnowledgeStats } from '../../api/knowledge';
import type { StatTileProps } from './LearningStatTile';

/** The type badge: the first three characters of the kind in upper case, "DOC" without a kind. */
export const docTypeBadge = (kind: string | undefined): string =>
  kind ? kind.slice(0, 3).toUpperCase() : 'DOC';

/** The four tiles; only "已研究片段" is always counted on the page. */
export function knowledgeTiles(stats: Partial<KnowledgeStats> | null, docs: KnowledgeDoc[]): StatTileProps[] {
  const researched = docs.reduce((sum, doc) => sum + (Number(doc.chunk_count) || 0), 0);
  return [
    { icon: 'Book', colour: '#4F8DFF', value: stats?.docs ?? docs.length, label: '文档' },
    { icon: 'Layers', colour: '#7B5CFF', value: stats?.chunks ?? 0, label: '知识片段' },
    { icon: 'Refresh', colour: '#2DD4A7', value: stats?.used_chunks ?? 0, label: '被召回使用' },
    { icon: 'Spark', colour: '#F5A524', value: researched, label: '已研究片段' },
  ];
}
