// The knowledge base: the enterprise's documents with their statistics, uploads that the platform
// researches into chunks, the chunks of a chosen document and questions answered from the chunks.
import { useCallback, useRef, useState, type ChangeEvent } from 'react';
import {
  getKnowledgeStats,
  listKnowledgeChunks,
  listKnowledgeDocs,
  uploadKnowledgeDoc,
  type KnowledgeChunk,
  type KnowledgeDoc,
  type KnowledgeUploadResult,
} from '../../api/knowledge';
import { errorMessage } from '../../api/conventions';
import { Icons } from '../../kit/Icons';
import { useTimedToast } from '../../kit/useTimedToast';
import { useApp } from '../../state/AppStore';
import { useLoadedFor } from '../../kit/useLoadedFor';
import { KnowledgeBaseAsk } from './KnowledgeBaseAsk';
import { KnowledgeBaseDocs } from './KnowledgeBaseDocs';
import { knowledgeTiles, type Library } from './knowledgeFigures';
import { LearningStatTile } from './LearningStatTile';
import { LearningToast } from './LearningToast';
import { enterpriseShort, paragraphText } from './learningFormat';
import { usePageLoad } from './usePageLoad';
import { useKnowledgeQuestion } from './useKnowledgeQuestion';

const TOAST_MS = 4000;
const ACCEPTED_FILES = '.md,.txt,.pdf,.docx,.pptx,.xlsx,.png,.jpg';

async function fetchLibrary(signal: AbortSignal): Promise<Library> {
  const [docs, stats] = await Promise.all([listKnowledgeDocs(signal), getKnowledgeStats(signal)]);
  return { docs, stats };
}

const NO_CHUNKS: KnowledgeChunk[] = [];

/** The chunks of the chosen document, or that they could not be loaded. */
interface Chunks {
  items: KnowledgeChunk[];
  failed: boolean;
}

export function KnowledgeBasePage() {
  const { user } = useApp();
  const [library, applyLibrary] = useState<Library>({ docs: [], stats: null });
  const [selected, setSelected] = useState<KnowledgeDoc | null>(null);
  const chunks = useLoadedFor<KnowledgeDoc | null, Chunks>(selected);
  const [uploading, setUploading] = useState(false);
  const [lastUpload, setLastUpload] = useState<KnowledgeUploadResult | null>(null);
  const { toast, show } = useTimedToast(TOAST_MS);
  const fileInput = useRef<HTMLInputElement>(null);
  const beginChunks = chunks.begin;
  const question = useKnowledgeQuestion();

  // A slow load begun before an upload cannot put back the list without the new document.
  const { loading, failed, load } = usePageLoad(fetchLibrary, applyLibrary);

  // The chunks shown always belong to the chosen document: until its own answer the chunk area
  // says they are being read, and an answer for a document chosen earlier is dropped.
  const choose = useCallback(
    async (doc: KnowledgeDoc) => {
      setSelected(doc);
      const { signal, keep } = beginChunks(doc);
      let next: Chunks;
      try {
        next = { items: await listKnowledgeChunks(doc.id, signal), failed: false };
      } catch {
        // No chunks: the chunk area gives way to the failure line.
        next = { items: [], failed: true };
      }
      keep(next);
    },
    [beginChunks],
  );

  const upload = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    setUploading(true);
    setLastUpload(null);
    try {
      const result = await uploadKnowledgeDoc(file.name, new Uint8Array(await file.arrayBuffer()), true);
      setLastUpload(result);
      show(result.ok ? `已研究透：${result.summary}` : `解析失败：${result.reason}`);
      if (result.ok) await load();
    } catch (error) {
      show(`上传失败：${errorMessage(error)}`);
    } finally {
      setUploading(false);
      input.value = '';
    }
  };

  return (
    <div className="knowledge">
      <LearningToast family="kn" text={toast} />
      <div className="kn-head">
        <div>
          <h2>知识库</h2>
          <div className="dim">
            上传即研究透 · 切块溯源 · 与经验沉淀双向互通 · 按「{enterpriseShort(user)}」隔离
          </div>
        </div>
        <button
          type="button"
          className="btn btn-primary"
          disabled={uploading}
          onClick={() => fileInput.current?.click()}
        >
          {uploading ? <span className="spinner" /> : <Icons.Upload size={16} />} 上传并研究
        </button>
        <input
          ref={fileInput}
          type="file"
          accept={ACCEPTED_FILES}
          hidden
          data-testid="kn-file"
          onChange={(event) => void upload(event)}
        />
      </div>
      {lastUpload?.ok && (
        <div className="kn-ingest">
          <Icons.Spark size={18} />
          <div className="wrap-any">
            <b>{paragraphText(lastUpload.summary)}</b>
            <div className="dim">知识片段已建索引，经验候选已送人审队列</div>
          </div>
        </div>
      )}
      {loading ? (
        <div className="kn-loading">
          <span className="spinner" /> 正在加载企业知识库…
        </div>
      ) : (
        <>
          <div className="kn-stats">
            {knowledgeTiles(library).map((tile) => (
              <LearningStatTile key={tile.label} family="kn" {...tile} />
            ))}
          </div>
          <div className="kn-body">
            <KnowledgeBaseDocs
              docs={library.docs}
              failed={failed}
              selected={selected}
              chunks={chunks.value?.items ?? NO_CHUNKS}
              chunksFailed={chunks.value?.failed ?? false}
              chunksLoading={selected !== null && chunks.value === undefined}
              onChoose={choose}
            />
            <KnowledgeBaseAsk {...question} />
          </div>
        </>
      )}
    </div>
  );
}
