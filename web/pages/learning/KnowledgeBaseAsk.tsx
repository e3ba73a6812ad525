// The question panel: recalls the best-matching knowledge chunks with their sources.
import { memo } from 'react';
import { Icons } from '../../frame/Icons';
import { LoadFailedLine } from '../../frame/LoadFailedLine';
import { uniqueKeys } from '../../lib/rowKeys';
import { cutText } from '../../lib/cutText';
import { labelText, passageText, percentOf } from './learningFormat';
import { GRID_CELL } from './learningLayout';
import { QuestionRow } from './QuestionRow';
import type { KnowledgeQuestion } from './useKnowledgeQuestion';

/** Drawn again only when the recall changes, not when the page around it does. */
export const KnowledgeBaseAsk = memo(function KnowledgeBaseAsk({
  texts,
  hits,
  failed,
  asking,
  ask,
}: KnowledgeQuestion) {
  const keys = uniqueKeys(hits.map((hit) => hit.id));
  return (
    <section className="kn-panel glass" style={GRID_CELL}>
      <div className="kn-title">
        <Icons.Search size={16} /> 基于知识片段溯源问答
      </div>
      <div className="dim">只在本企业知识库范围内检索，每条答案带来源片段，可溯源。</div>
      <QuestionRow
        className="kn-ask"
        texts={texts}
        placeholder="问点什么，例如：审批流需求怎么梳理？"
        busy={asking}
        onAsk={(question) => void ask(question)}
        buttonLabel="检索"
      >
        <Icons.Search size={16} />
      </QuestionRow>
      {hits.length > 0 && (
        <div className="col gap-s" data-testid="kn-hits">
          <div className="kn-title">
            <Icons.Bot size={15} /> 检索到 {hits.length} 条相关知识片段
          </div>
          {hits.map((hit, i) => (
            <div key={keys[i]} className="kn-hit">
              <div className="wrap-any">{passageText(hit.text)}</div>
              <div className="kn-source cut" title={cutText(hit.source_ref)}>
                来源：{labelText(hit.source_ref)}
                {hit.score !== undefined && ` · 相关度 ${percentOf(hit.score)}%`}
              </div>
            </div>
          ))}
        </div>
      )}
      {hits.length === 0 && !asking && (
        <>
          <LoadFailedLine failed={failed} />
          <div className="kn-empty">
            <div className="kn-ask-plate">
              <Icons.Search size={30} />
            </div>
            输入问题，澄枢将在本企业知识片段中检索并溯源作答
          </div>
        </>
      )}
    </section>
  );
});
