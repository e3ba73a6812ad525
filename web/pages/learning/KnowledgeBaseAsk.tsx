// The question panel: recalls the best-matching knowledge chunks with their sources.
import { Icons } from '../../frame/Icons';
import { percentOf } from './learningFormat';
import { QuestionRow } from './QuestionRow';
import type { KnowledgeQuestion } from './useKnowledgeQuestion';

export function KnowledgeBaseAsk({ question, setQuestion, hits, asking, ask }: KnowledgeQuestion) {
  return (
    <section className="kn-panel glass">
      <div className="kn-title">
        <Icons.Search size={16} /> 基于知识片段溯源问答
      </div>
      <div className="dim">只在本企业知识库范围内检索，每条答案带来源片段，可溯源。</div>
      <QuestionRow
        className="kn-ask"
        question={question}
        onQuestion={setQuestion}
        placeholder="问点什么，例如：审批流需求怎么梳理？"
        busy={asking}
        onAsk={() => void ask()}
        buttonLabel="检索"
      >
        <Icons.Search size={16} />
      </QuestionRow>
      {hits.length > 0 && (
        <div className="col gap-s" data-testid="kn-hits">
          <div className="kn-title">
            <Icons.Bot size={15} /> 检索到 {hits.length} 条相关知识片段
          </div>
          {hits.map((hit) => (
            <div key={hit.id} className="kn-hit">
              <div>{hit.text}</div>
              <div className="kn-source">
                来源：{hit.source_ref}
                {typeof hit.score === 'number' && ` · 相关度 ${percentOf(hit.score)}%`}
              </div>
            </div>
          ))}
        </div>
      )}
      {hits.length === 0 && !asking && (
        <div className="kn-empty">
          <div className="kn-ask-plate">
            <Icons.Search size={30} />
          </div>
          输入问题，澄枢将在本企业知识片段中检索并溯源作答
        </div>
      )}
    </section>
  );
}
