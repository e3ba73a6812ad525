// Tests which experiences the enterprise memory recalls for a question.
import { useState } from 'react';
import { recallMemory, type Experience } from '../../api/memory';
import { Icons } from '../../kit/Icons';
import { LoadFailedLine } from '../../kit/LoadFailedLine';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { uniqueKeys } from '../../lib/rowKeys';
import { percentText } from './learningText';
import { paragraphText } from './learningFormat';
import { QuestionRow } from './QuestionRow';
import { useTypedTexts } from './typedTexts';

const RECALL_WANTED = 5;

export function RecallTestTab() {
  const texts = useTypedTexts();
  const [results, setResults] = useState<Experience[]>([]);
  const [failed, setFailed] = useState(false);
  const keys = uniqueKeys(results.map((experience) => experience.id));

  const recall = useSingleFlight(async (question: string) => {
    try {
      setResults(await recallMemory(question, RECALL_WANTED));
      setFailed(false);
    } catch {
      // A failed recall keeps the previous results, and says so.
      setFailed(true);
    }
  });

  return (
    <section className="mc-panel glass">
      <div className="mc-title">
        <Icons.Search size={16} /> 召回测试 <span className="dim">· 验证企业记忆能否在对话前被正确召回</span>
      </div>
      <QuestionRow
        className="mc-recall-row"
        texts={texts}
        placeholder="输入一个问题，看看会召回哪些企业经验…"
        busy={recall.busy}
        onAsk={(question) => void recall.run(question)}
      >
        召回
      </QuestionRow>
      <LoadFailedLine failed={failed} />
      {results.length > 0 && (
        <div className="col gap-s" data-testid="mc-recall-results">
          <div>召回 {results.length} 条企业经验</div>
          {results.map((experience, i) => (
            <div key={keys[i]} className="mc-exp wrap-any">
              <b>{paragraphText(experience.action)}</b>
              <div className="dim">{paragraphText(experience.situation)}</div>
              <div className="mc-exp-badges">
                <span className="badge badge-info">置信 {percentText(experience.confidence)}</span>
              </div>
            </div>
          ))}
        </div>
      )}
    </section>
  );
}
