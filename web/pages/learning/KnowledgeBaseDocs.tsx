// The documents panel: one row per document, and below the list the chunks of the chosen one.
import { memo, useCallback } from 'react';
import type { KnowledgeChunk, KnowledgeDoc } from '../../api/knowledge';
import { Icons } from '../../frame/Icons';
import { WindowedList } from '../../frame/WindowedList';
import { docTypeBadge } from './knowledgeFigures';
import { zhDate } from './learningFormat';

/** A document row's height, and the panel's space between rows. */
const DOC_ROW_HEIGHT = 62;
const DOC_GAP = 6;
const docKey = (doc: KnowledgeDoc) => doc.id;
/** A chunk's usual height, and the chunk area's space between chunks. */
const CHUNK_HEIGHT = 86;
const CHUNK_GAP = 8;
const chunkKey = (chunk: KnowledgeChunk) => chunk.id;

const ChunkRow = memo(function ChunkRow({ chunk }: { chunk: KnowledgeChunk }) {
  return (
    <div className="kn-chunk">
      <div>
        <b>{chunk.heading || '正文'}</b> <span className="dim">· used {chunk.use_count}</span>
      </div>
      <div>{chunk.text}</div>
      <div className="kn-source">{chunk.source_ref}</div>
    </div>
  );
});

const renderChunk = (chunk: KnowledgeChunk) => <ChunkRow chunk={chunk} />;

const DocRow = memo(function DocRow({
  doc,
  chosen,
  onChoose,
}: {
  doc: KnowledgeDoc;
  chosen: boolean;
  onChoose: (doc: KnowledgeDoc) => void;
}) {
  return (
    <button type="button" className={`kn-doc${chosen ? ' on' : ''}`} onClick={() => onChoose(doc)}>
      <span className="kn-doc-type">{docTypeBadge(doc.kind)}</span>
      <span className="kn-doc-info">
        <span className="kn-doc-name" style={{ display: 'block' }}>
          {doc.filename}
        </span>
        <span className="kn-doc-meta">
          {doc.size_chars} 字 · {doc.chunk_count} 片段 · {zhDate(doc.created_at)}
        </span>
      </span>
      <span className="badge badge-success">
        <Icons.Check size={12} /> 已研究
      </span>
    </button>
  );
});

interface Props {
  docs: KnowledgeDoc[];
  selected: KnowledgeDoc | null;
  chunks: KnowledgeChunk[];
  onChoose: (doc: KnowledgeDoc) => void;
}

export function KnowledgeBaseDocs({ docs, selected, chunks, onChoose }: Props) {
  const selectedId = selected?.id;
  const renderDoc = useCallback(
    (doc: KnowledgeDoc) => <DocRow doc={doc} chosen={selectedId === doc.id} onChoose={onChoose} />,
    [selectedId, onChoose],
  );
  return (
    <section className="kn-panel glass">
      <div className="kn-title">
        <Icons.Doc size={16} /> 文档（点击研究片段）
      </div>
      <div className="kn-docs">
        <WindowedList
          items={docs}
          itemKey={docKey}
          rowHeight={DOC_ROW_HEIGHT}
          gap={DOC_GAP}
          renderItem={renderDoc}
        />
        {docs.length === 0 && (
          <div className="kn-empty">
            <Icons.Book size={28} /> 还没有文档，上传一份开始研究
          </div>
        )}
      </div>
      {selected && chunks.length > 0 && (
        <div className="kn-chunks" data-testid="kn-chunks">
          <div className="dim">
            「{selected.filename}」的知识片段（{chunks.length}）
          </div>
          <WindowedList
            items={chunks}
            itemKey={chunkKey}
            rowHeight={CHUNK_HEIGHT}
            gap={CHUNK_GAP}
            renderItem={renderChunk}
          />
        </div>
      )}
    </section>
  );
}
