// The documents panel: one row per document, and below the list the chunks of the chosen one.
import { memo, useCallback } from 'react';
import type { KnowledgeChunk, KnowledgeDoc } from '../../api/knowledge';
import { Icons } from '../../kit/Icons';
import { figureText, LoadFailedLine } from '../../kit/LoadFailedLine';
import { WindowedList } from '../../kit/WindowedList';
import { cutText } from '../../lib/cutText';
import { docTypeBadge } from './knowledgeFigures';
import { LABEL_LIMIT, labelText, passageText, zhDate } from './learningFormat';
import { GRID_CELL } from './learningLayout';
import { OneLine } from '../../kit/OneLine';
import { keyOfRow, useKeyedRows, type KeyedRow } from './keyedRows';

/** A document row's height, and the panel's space between rows. */
const DOC_ROW_HEIGHT = 62;
const DOC_GAP = 6;
/** A chunk's usual height, and the chunk area's space between chunks. */
const CHUNK_HEIGHT = 86;
const CHUNK_GAP = 8;
const NO_DOC_ID = '缺少文档编号，无法查看片段';
/** The lines of a row's button are blocks, so that they can cut. */
const LINE = { display: 'block' };

const docId = (doc: KnowledgeDoc) => doc.id;
const chunkId = (chunk: KnowledgeChunk) => chunk.id;

const ChunkRow = memo(function ChunkRow({ chunk }: { chunk: KnowledgeChunk }) {
  return (
    <div className="kn-chunk">
      <div className="cut" title={cutText(chunk.heading)}>
        <b>{labelText(chunk.heading) || '正文'}</b>{' '}
        <span className="dim">· used {figureText(chunk.use_count)}</span>
      </div>
      <div className="wrap-any">{passageText(chunk.text)}</div>
      <OneLine limit={LABEL_LIMIT} as="div" className="kn-source" text={chunk.source_ref} />
    </div>
  );
});

const renderChunk = ({ item }: KeyedRow<KnowledgeChunk>) => <ChunkRow chunk={item} />;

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
    <button
      type="button"
      className={`kn-doc${chosen ? ' on' : ''}`}
      disabled={!doc.id}
      title={doc.id ? undefined : NO_DOC_ID}
      onClick={() => onChoose(doc)}
    >
      <span className="kn-doc-type">{docTypeBadge(doc.kind)}</span>
      <span className="kn-doc-info">
        <OneLine limit={LABEL_LIMIT} className="kn-doc-name" style={LINE} text={doc.filename} />
        <OneLine
          limit={LABEL_LIMIT}
          className="kn-doc-meta"
          style={LINE}
          text={`${figureText(doc.size_chars)} 字 · ${figureText(doc.chunk_count)} 片段 · ${zhDate(doc.created_at)}`}
        />
      </span>
      <span className="badge badge-success">
        <Icons.Check size={12} /> 已研究
      </span>
    </button>
  );
});

interface Props {
  docs: KnowledgeDoc[];
  /** The last load of the list failed: what is shown may be old or nothing at all. */
  failed: boolean;
  selected: KnowledgeDoc | null;
  chunks: KnowledgeChunk[];
  chunksFailed: boolean;
  /** The chosen document's chunks are on their way: those of the one before are not shown. */
  chunksLoading: boolean;
  onChoose: (doc: KnowledgeDoc) => void;
}

/** Drawn again only when its documents or chunks change, not when the page around it does. */
export const KnowledgeBaseDocs = memo(function KnowledgeBaseDocs({
  docs,
  failed,
  selected,
  chunks,
  chunksFailed,
  chunksLoading,
  onChoose,
}: Props) {
  const selectedId = selected?.id;
  const docRows = useKeyedRows(docs, docId);
  const chunkRows = useKeyedRows(chunks, chunkId);
  const renderDoc = useCallback(
    ({ item }: KeyedRow<KnowledgeDoc>) => (
      <DocRow doc={item} chosen={selectedId === item.id} onChoose={onChoose} />
    ),
    [selectedId, onChoose],
  );
  return (
    <section className="kn-panel glass" style={GRID_CELL}>
      <div className="kn-title">
        <Icons.Doc size={16} /> 文档（点击研究片段）
      </div>
      <LoadFailedLine failed={failed} />
      <div className="kn-docs">
        <WindowedList
          items={docRows}
          itemKey={keyOfRow}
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
          <div className="dim cut" title={cutText(selected.filename)}>
            「{labelText(selected.filename)}」的知识片段（{chunks.length}）
          </div>
          <WindowedList
            items={chunkRows}
            itemKey={keyOfRow}
            rowHeight={CHUNK_HEIGHT}
            gap={CHUNK_GAP}
            renderItem={renderChunk}
          />
        </div>
      )}
      {selected && chunksLoading && (
        <div className="row gap-s dim">
          <span className="spinner" /> 正在读取知识片段…
        </div>
      )}
      {selected && <LoadFailedLine failed={chunksFailed} />}
    </section>
  );
});
